// Writes a sample auxiliary dictionary from a word list, for trying a convert
// run of qvlex:
//   make-sample-dic WORDLIST PATH
// The list holds one word a line; words of other than 7-bit letters, or of
// more than 50, are left out. The file is written beside its final name and
// takes that name only when complete.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "tools/sample_aux_dictionary.h"
#include "tools/write_beside.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make-sample-dic WORDLIST PATH\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    std::cerr << "make-sample-dic: cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::vector<std::string> words = tools::WordsOfLines(text.str());
  const std::string file = tools::SampleAuxDictionary(words);
  const std::string path = argv[2];
  if (!tools::WriteBeside(path, ".part", file, "make-sample-dic")) return 1;
  std::cout << path << ": " << tools::StorableWords(words).size() << " words\n";
  return 0;
}

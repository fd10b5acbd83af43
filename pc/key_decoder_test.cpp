/*
 * Feeds byte strings to KeyDecoder and compares the events with expected lists. The table tests go
 * through CheckAll, which decodes each case twice, in one piece and byte by byte, and wants the
 * same answer both times. Expected keys are written K for a character code and X for an extended
 * scan code. The last three tests drive a decoder by hand, because they look at its state between
 * feeds, pauses and resets.
 */
#include "pc/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pc {
namespace {

using Events = std::vector<KeyEvent>;

KeyEvent K(std::uint8_t c) { return KeyEvent::Key(c); }
KeyEvent X(std::uint8_t scan) { return KeyEvent::Extended(scan); }
const KeyEvent kScrollLock = KeyEvent::ScrollLock();

// Events are compared as text such as "[K97 X72]", so a failed check prints both key lists in
// readable form.
std::string Describe(const Events& events) {
  std::string out;
  for (const KeyEvent& e : events) {
    if (!out.empty()) out += ' ';
    if (e.kind == KeyEvent::Kind::kScrollLock) out += "ScrollLock";
    else if (e.IsExtended()) out += "X" + std::to_string(e.scan);
    else out += "K" + std::to_string(e.code);
  }
  return "[" + out + "]";
}

Events Drain(KeyDecoder& decoder) {
  Events events;
  while (auto e = decoder.Next()) events.push_back(*e);
  return events;
}

// All bytes at once, then the pause that settles whatever is held.
Events Decode(const std::string& bytes) {
  KeyDecoder decoder;
  decoder.Feed(bytes);
  decoder.Settle();
  return Drain(decoder);
}

// One byte at a time, as a slow link delivers them, settling only at the end.
Events DecodeByteByByte(const std::string& bytes) {
  KeyDecoder decoder;
  Events events;
  for (char c : bytes) {
    decoder.Feed(std::string(1, c));
    // Draining after every byte also takes events out in the middle of the input; the decoder must
    // keep its held bytes when the queue is emptied.
    for (const KeyEvent& e : Drain(decoder)) events.push_back(e);
  }
  decoder.Settle();
  for (const KeyEvent& e : Drain(decoder)) events.push_back(e);
  return events;
}

struct Case {
  const char* name;
  // Building a std::string from a plain literal stops at the first zero byte, so a case containing
  // one has to pass its length, as the ctrl-space case does.
  std::string bytes;
  Events expected;
};

void CheckAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(Decode(c.bytes)), Describe(c.expected)) << c.name;
    EXPECT_EQ(Describe(DecodeByteByByte(c.bytes)), Describe(c.expected)) << c.name << " (byte by byte)";
  }
}

// Backspace and Ctrl-Backspace trade codes on the way in: byte 127 is expected as 8, and byte 8 as
// 127.
TEST(KeyDecoder, PlainCharactersAndControlBytes) {
  CheckAll({
      {"letters", "aZ9~", {K('a'), K('Z'), K('9'), K('~')}},
      {"enter from a terminal", "\r", {K(13)}},
      {"line feed stays Ctrl-J", "\n", {K(10)}},
      {"tab", "\t", {K(9)}},
      {"backspace key sends DEL", "\x7f", {K(8)}},
      {"ctrl-backspace sends BS", "\x08", {K(127)}},
      {"ctrl letters", std::string("\x01\x13\x16\x1a", 4), {K(1), K(19), K(22), K(26)}},
      {"ctrl punctuation", "\x1c\x1d\x1e\x1f", {K(28), K(29), K(30), K(31)}},
      {"ctrl-space is ctrl-@", std::string("\0", 1), {X(3)}},
  });
}

// Different spellings of one key must give one result: "[H", "[1~", "[7~" and "OH" after Esc are
// all scan code 71. In the last case four sequences give two events, since the press and the
// repeat count and the two releases do not.
TEST(KeyDecoder, CursorAndEditingKeysInEveryForm) {
  CheckAll({
      {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {X(72), X(80), X(77), X(75)}},
      {"application arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {X(72), X(80), X(77), X(75)}},
      {"home end letters", "\x1b[H\x1b[F\x1bOH\x1bOF", {X(71), X(79), X(71), X(79)}},
      {"home end numbers", "\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {X(71), X(79), X(71), X(79)}},
      {"ins del pgup pgdn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {X(82), X(83), X(73), X(81)}},
      {"keypad centre", "\x1b[E\x1bOE\x1b[G", {X(76), X(76), X(76)}},
      {"ctrl arrows", "\x1b[1;5A\x1b[1;5B\x1b[1;5C\x1b[1;5D", {X(141), X(145), X(116), X(115)}},
      {"alt arrows", "\x1b[1;3A\x1b[1;3B\x1b[1;3C\x1b[1;3D", {X(152), X(160), X(157), X(155)}},
      {"shift arrows are the plain keys", "\x1b[1;2A\x1b[1;2D", {X(72), X(75)}},
      {"ctrl home end pgup pgdn", "\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~", {X(119), X(117), X(132), X(118)}},
      {"alt home end pgup pgdn", "\x1b[1;3H\x1b[1;3F\x1b[5;3~\x1b[6;3~", {X(151), X(159), X(153), X(161)}},
      {"ctrl and alt ins del", "\x1b[2;5~\x1b[3;5~\x1b[2;3~\x1b[3;3~", {X(146), X(147), X(162), X(163)}},
      {"ctrl with shift counts as ctrl", "\x1b[1;6D", {X(115)}},
      {"meta counts as alt", "\x1b[1;9A", {X(152)}},
      {"modifier in application form", "\x1bO5D\x1bO1;3C", {X(115), X(157)}},
      {"rxvt shift and ctrl forms", "\x1b[a\x1bOd\x1b[5^\x1b[3$", {X(72), X(115), X(132), X(83)}},
      {"esc before a sequence is alt", "\x1b\x1b[A\x1b\x1bOD", {X(152), X(155)}},
      {"kitty press, repeat and release", "\x1b[1;5:1A\x1b[1;5:2A\x1b[1;5:3A\x1b[3;1:3~", {X(141), X(141)}},
  });
}

// For F1 to F10 the expected codes run in order from 59 plain, 84 with Shift, 94 with Ctrl and 104
// with Alt, so Ctrl-F5 is 98. F11 and F12 lie outside those runs. The tilde numbers have gaps: F5
// is 15 but F6 is 17, and F10 is 21 but F11 is 23.
TEST(KeyDecoder, FunctionKeysWithEveryModifier) {
  CheckAll({
      {"F1-F4 application", "\x1bOP\x1bOQ\x1bOR\x1bOS", {X(59), X(60), X(61), X(62)}},
      {"F1-F4 CSI", "\x1b[P\x1b[Q\x1b[R\x1b[S", {X(59), X(60), X(61), X(62)}},
      {"F1-F5 vt220", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", {X(59), X(60), X(61), X(62), X(63)}},
      {"F5-F12", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       {X(63), X(64), X(65), X(66), X(67), X(68), X(133), X(134)}},
      {"shift F1 F5 F10 F12", "\x1b[1;2P\x1b[15;2~\x1b[21;2~\x1b[24;2~", {X(84), X(88), X(93), X(136)}},
      {"ctrl F1 F5 F10 F11", "\x1b[1;5P\x1b[15;5~\x1b[21;5~\x1b[23;5~", {X(94), X(98), X(103), X(137)}},
      {"alt F1 F4 F10 F12", "\x1b[1;3P\x1b[1;3S\x1b[21;3~\x1b[24;3~", {X(104), X(107), X(113), X(140)}},
      {"modifier in SS3", "\x1bO2P\x1bO5Q", {X(84), X(95)}},
      {"linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {X(59), X(60), X(61), X(62), X(63)}},
  });
}

// The final byte Z already means Shift, so "1;6Z" adds only Ctrl and gives 148, the same code as
// Ctrl-Tab in "9;5u". In the modifyOtherKeys case 49 is the character '1', so modifier 3 gives
// Alt-1, code 120.
TEST(KeyDecoder, TabEnterBackspaceEscapeWithModifiers) {
  CheckAll({
      {"shift-tab", "\x1b[Z", {X(15)}},
      {"ctrl-shift-tab", "\x1b[1;6Z", {X(148)}},
      {"alt enter, tab, backspace", "\x1b\r\x1b\t\x1b\x7f", {X(28), X(165), X(14)}},
      {"kitty esc enter tab backspace", "\x1b[27u\x1b[13u\x1b[9u\x1b[127u", {K(27), K(13), K(9), K(8)}},
      {"kitty modified", "\x1b[9;2u\x1b[9;5u\x1b[127;5u\x1b[13;3u\x1b[27;3u",
       {X(15), X(148), K(127), X(28), X(1)}},
      {"kitty characters", "\x1b[97;5u\x1b[97;3u\x1b[97;2u\x1b[32;5u", {K(1), X(30), K('A'), X(3)}},
      {"modifyOtherKeys", "\x1b[27;5;104~\x1b[27;3;49~", {K(8), X(120)}},
      {"double esc alone is alt-esc", "\x1b\x1b", {X(1)}},
  });
}

// Some literals are split, as in "\x1b" "a", because a hex escape takes in every hex digit that
// follows; unsplit, the letters a to f and the digits would become part of the escape. Shifted
// characters share the code of their key: '!' and '1' both give 120.
TEST(KeyDecoder, AltWithLettersDigitsAndPunctuation) {
  CheckAll({
      {"top row", "\x1bq\x1bw\x1bp", {X(16), X(17), X(25)}},
      {"home row", "\x1b" "a\x1bs\x1bl", {X(30), X(31), X(38)}},
      {"bottom row", "\x1bz\x1b" "b\x1bm", {X(44), X(48), X(50)}},
      {"capitals on the same key", "\x1bQ\x1bM", {X(16), X(50)}},
      {"digits", "\x1b" "1\x1b" "5\x1b" "9\x1b" "0", {X(120), X(124), X(128), X(129)}},
      {"minus equals", "\x1b-\x1b=", {X(130), X(131)}},
      {"punctuation", "\x1b;\x1b'\x1b`\x1b,\x1b.", {X(39), X(40), X(41), X(51), X(52)}},
      {"shifted punctuation on its key", "\x1b!\x1b:\x1b<", {X(120), X(39), X(51)}},
      {"alt space types a blank", "\x1b ", {K(' ')}},
      {"ctrl-alt letter is alt letter", "\x1b\x01", {X(30)}},
  });
}

// With three Escs before "[27u", the third Esc releases the first as a key, and the remaining two
// are held. The '[' then makes one of them a prefix, and the bare form gives that one and itself
// as plain Escs, three in all. With an explicit modifier, as in "27;1u", the prefix is read as Alt
// instead.
TEST(KeyDecoder, LoneEscAgainstSequences) {
  CheckAll({
      {"lone esc at the end", "\x1b", {K(27)}},
      {"unambiguous esc", "\x1b[27u", {K(27)}},
      {"unambiguous esc twice", "\x1b[27u\x1b[27u", {K(27), K(27)}},
      {"esc then unambiguous esc is two esc", "\x1b\x1b[27u", {K(27), K(27)}},
      {"three esc then unambiguous esc", "\x1b\x1b\x1b[27u", {K(27), K(27), K(27)}},
      {"alt-esc spelled out stays alt-esc", "\x1b[27;3u\x1b\x1b[27;1u", {X(1), X(1)}},
      {"esc [ alone is alt-[", "\x1b[", {X(26)}},
      {"esc O alone is alt-O", "\x1bO", {X(24)}},
      {"esc, esc, letter", "\x1b\x1bx", {K(27), X(45)}},
  });
}

// Modifier 7 is 6 plus one, Alt with Ctrl, so "115;7u" is the chord on 's'. For the key itself the
// press and the repeat each give an event and the release gives none, hence two events from three
// sequences.
TEST(KeyDecoder, ScrollLockKeyAndChordAreNeverKeystrokes) {
  CheckAll({
      {"kitty scroll lock key", "\x1b[57359u", {kScrollLock}},
      {"ctrl-alt-s chord", "\x1b\x13", {kScrollLock}},
      {"kitty ctrl-alt-s", "\x1b[115;7u", {kScrollLock}},
      {"in a stream", "a\x1b\x13" "b", {K('a'), kScrollLock, K('b')}},
      {"press, repeat and release of the key", "\x1b[57359;1:1u\x1b[57359;1:2u\x1b[57359;1:3u",
       {kScrollLock, kScrollLock}},
  });
}

// The 'q' after most sequences shows that the decoder swallowed exactly the sequence and was back
// in its ground state: too little would leak extra keys, too much would lose the 'q'. In the
// intermediate byte case the first 'q' is the final byte and only the second is typed. A byte that
// breaks a sequence is not lost: the carriage return still arrives as code 13.
TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
  CheckAll({
      {"unknown final", "\x1b[99zq", {K('q')}},
      {"unknown tilde number", "\x1b[99~q", {K('q')}},
      {"focus in and out", "\x1b[I\x1b[Oq", {K('q')}},
      {"private marker (sgr mouse)", "\x1b[<0;10;5Mq", {K('q')}},
      {"intermediate byte", "\x1b[1 qq", {K('q')}},
      {"old mouse report with raw bytes", "\x1b[M !!q", {K('q')}},
      {"bracketed paste", "\x1b[200~pasted\x1b[A text\x1b[201~q", {K('q')}},
      {"overlong parameters", "\x1b[" + std::string(200, '1') + "~q", {K('q')}},
      {"sequence broken by a control byte", "\x1b[1;\rq", {K(13), K('q')}},
      {"sequence broken by a new esc", "\x1b[1;\x1b[Aq", {X(72), K('q')}},
      {"unfinished sequence at the end", "q\x1b[1;5", {K('q')}},
      {"unknown SS3", "\x1bOzq", {K('q')}},
      {"numbered forms without a number", "\x1b[u\x1b[~\x1b[;5~\x1b[^q", {K('q')}},
  });
}

// The expected codes are code page bytes, not Unicode values: U+00E6 is 0x91, whether it comes as
// UTF-8 or as the kitty number 230. A refused or unmapped character must leave no trace, so the
// plain letter after it has to arrive alone. The cut case ends in the middle of a character, and
// settling drops it.
TEST(KeyDecoder, Utf8CharactersOfTheCodePageAndOthers) {
  CheckAll({
      {"nordic letters", "\xc3\xa6\xc3\xb8\xc3\xa5\xc3\x86\xc3\x98\xc3\x85",
       {K(0x91), K(0x9B), K(0x86), K(0x92), K(0x9D), K(0x8F)}},
      {"three-byte characters", "\xe2\x95\x94\xe2\x82\xa7", {K(0xC9), K(0x9E)}},
      {"currency sign", "\xc2\xa4", {K(0xAF)}},
      {"not in the code page", "\xe2\x82\xac" "a\xf0\x9f\x98\x80" "b", {K('a'), K('b')}},
      {"control glyphs are not typed", "\xe2\x98\xba" "a", {K('a')}},
      {"overlong form refused", "\xc0\xa1\xe0\x80\xa1" "a", {K('a')}},
      {"stray continuation byte", "\x80" "a", {K('a')}},
      {"broken character", "\xc3" "a", {K('a')}},
      {"cut at the end", "a\xe2\x95", {K('a')}},
      {"surrogate refused", "\xed\xa0\x80" "a", {K('a')}},
      {"alt with a national letter", "\x1b\xc3\xa6" "a", {K('a')}},
      {"kitty national letter", "\x1b[230u", {K(0x91)}},
  });
}

TEST(KeyDecoder, HoldsStartsUntilMoreBytesOrThePause) {
  KeyDecoder decoder;
  decoder.Feed("\x1b");
  EXPECT_TRUE(decoder.Pending());
  // Nothing may come out yet: an Esc reported here could not be taken back when the bytes below
  // turn it into Ctrl-Right.
  EXPECT_FALSE(decoder.Next());
  decoder.Feed("[1;");
  EXPECT_TRUE(decoder.Pending());
  EXPECT_FALSE(decoder.Next());
  decoder.Feed("5C");
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(Describe(Drain(decoder)), Describe({X(116)}));

  decoder.Feed("\xc3");
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed("\xb8");
  EXPECT_EQ(Describe(Drain(decoder)), Describe({K(0x9B)}));

  // A settled Esc does not join the bytes after it.
  decoder.Feed("\x1b");
  decoder.Settle();
  decoder.Feed("[A");
  // Once the Esc has been given out, '[' and 'A' are ordinary characters; without the pause the
  // same three bytes would be the Up arrow.
  EXPECT_EQ(Describe(Drain(decoder)), Describe({K(27), K('['), K('A')}));
  EXPECT_FALSE(decoder.Pending());
}

TEST(KeyDecoder, APasteIsNotSettledByAPause) {
  KeyDecoder decoder;
  decoder.Feed("\x1b[200~abc");
  // Not pending tells a caller that there is nothing for a pause to settle. The Settle below is
  // made anyway, and "def" must still be swallowed as pasted text.
  EXPECT_FALSE(decoder.Pending());
  decoder.Settle();
  decoder.Feed("def\x1b[201~g");
  EXPECT_EQ(Describe(Drain(decoder)), Describe({K('g')}));
}

TEST(KeyDecoder, ResetDropsHeldBytesAndEvents) {
  KeyDecoder decoder;
  decoder.Feed("ab\x1b[1;");
  decoder.Reset();
  EXPECT_FALSE(decoder.Pending());
  EXPECT_FALSE(decoder.Next());
  // If Reset kept the held "1;", this 'A' would complete an arrow sequence instead of being typed.
  decoder.Feed("A");
  EXPECT_EQ(Describe(Drain(decoder)), Describe({K('A')}));
}

}  // namespace
}  // namespace pc

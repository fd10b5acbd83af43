# bash completion for qvdict: its commands, each command's options and their
# values, and file names for the rest. Installed as
# share/bash-completion/completions/qvdict.
# The dictionaries -d takes: main dictionary files (.LEX in any case) and
# folders on the way to them, and the names of those in the folders of
# $QVDICT_PATH (NORSK.LEX there is "norsk").
_qvdict_dictionaries() {
  local cur=$1 folder file name names=() folders=()
  local IFS=$'\n'
  COMPREPLY=($(compgen -f -X '!*.[lL][eE][xX]' -- "$cur") $(compgen -d -- "$cur"))
  IFS=: read -ra folders <<< "${QVDICT_PATH-}"
  for folder in "${folders[@]}"; do
    [ -n "$folder" ] || continue
    for file in "$folder"/*.[lL][eE][xX]; do
      [ -f "$file" ] || continue
      name=${file##*/}
      names+=("${name%.*}")
    done
  done
  [ ${#names[@]} -gt 0 ] && COMPREPLY+=($(compgen -W "${names[*],,}" -- "$cur"))
  return 0
}

_qvdict() {
  local cur prev command i
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}
  local commands="list add delete convert check lookup stats verify salvage suggest pipe"
  command=
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      -*) ;;
      *) command=${COMP_WORDS[i]}; break ;;
    esac
  done
  # ispell's command line (-a, -l, ...), as editors start it.
  local ispell=
  case ${COMP_WORDS[1]-} in --help | --version) ;; -*) ispell=1 ;; esac
  case $prev in
    --from) COMPREPLY=($(compgen -W "utf8 cp865 latin1 cp1252" -- "$cur")); return ;;
    --format) COMPREPLY=($(compgen -W "plain gnu" -- "$cur")); return ;;
    -d) if [ -n "$ispell" ]; then _qvdict_dictionaries "$cur"; return; fi ;;
    --encoding | -i)
      if [ "$command" = pipe ] || [ -n "$ispell" ]; then
        COMPREPLY=($(compgen -W "utf-8 iso-8859-1 cp865" -- "$cur"))
      else
        COMPREPLY=($(compgen -W "utf8 cp865" -- "$cur"))
      fi
      return ;;
  esac
  if [ -z "$command" ]; then
    COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
    return
  fi
  local options="--help"
  case $command in
    list) options="--help --encoding" ;;
    lookup) options="--help --from --why --lang" ;;
    add | delete) options="--help --from" ;;
    suggest) options="--help --count --encoding --from --lang" ;;
    check) options="--help --count --suggest --encoding --from --lang --format" ;;
    pipe) options="--help --personal --list --encoding --lang" ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return
  fi
  COMPREPLY=($(compgen -f -- "$cur"))
}
complete -o filenames -F _qvdict qvdict

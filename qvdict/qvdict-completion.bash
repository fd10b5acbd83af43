# bash completion for qvdict: its commands, each command's options and their
# values, and file names for the rest. Installed as
# share/bash-completion/completions/qvdict.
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
  case $prev in
    --from) COMPREPLY=($(compgen -W "utf8 cp865 latin1" -- "$cur")); return ;;
    --encoding | -i)
      if [ "$command" = pipe ]; then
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
    lookup | add | delete) options="--help --from" ;;
    suggest) options="--help --count --encoding --from" ;;
    check) options="--help --count --suggest --encoding --from" ;;
    pipe) options="--help --personal --list --encoding" ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return
  fi
  COMPREPLY=($(compgen -f -- "$cur"))
}
complete -o filenames -F _qvdict qvdict

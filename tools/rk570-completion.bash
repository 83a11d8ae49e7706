# bash completion for rk570: its commands, each command's options and their
# values, the serial devices for --port, --com1 and --com2, and data files.
#
# The commands and options are read from the program's own help (the usage
# text and `rk570 COMMAND --help`), so the completion follows the program it
# completes for; the devices come from `rk570 ports --names`, which lists them
# without opening them. Installed as
# /usr/share/bash-completion/completions/rk570; to try it from the source
# tree: source tools/rk570-completion.bash

# The values of the options that take one of a few.
_rk570_choices() {
  case $1 in
    --model) printf '%s\n' P1P2 P3 ;;
    --band) printf '%s\n' UHF VHF ;;
    --colors) printf '%s\n' 8 16 256 truecolor ;;
    --timeout)
      # OFF, or 0.5 to 8.5 minutes in steps of half a minute.
      printf '%s\n' OFF
      local halves
      for ((halves = 1; halves <= 17; halves++)); do
        printf '%d.%d\n' $((halves / 2)) $((halves % 2 * 5))
      done
      ;;
    *) return 1 ;;
  esac
}

# The commands, one a line, from the usage text's "rk570 COMMAND ..." lines.
_rk570_commands() {
  local line
  while IFS= read -r line; do
    [[ -z $line ]] && break
    if [[ $line =~ ^(usage:)?\ +rk570\ ([a-z][a-z0-9-]*) ]]; then
      printf '%s\n' "${BASH_REMATCH[2]}"
    fi
  done < <("$_rk570_program" --help 2>/dev/null)
}

# The options of COMMAND ("" the program's own), one a line: each name, then
# a tab and the kind of value it takes ("" none), as its help shows them
# ("  -o,--output FILE.DAT   the data file to write").
_rk570_options() {
  local line names name value
  local -a help_command=(--help)
  [[ -n $1 ]] && help_command=("$1" --help)
  while IFS= read -r line; do
    [[ $line =~ ^\ \ (-[^\ ]+)(\ ([^\ ]+))? ]] || continue
    names=${BASH_REMATCH[1]}
    value=${BASH_REMATCH[3]}
    for name in ${names//,/ }; do
      printf '%s\t%s\n' "$name" "$value"
    done
  done < <("$_rk570_program" "${help_command[@]}" 2>/dev/null)
  if [[ -z $1 ]]; then
    printf '%s\t\n' --help --version
  fi
}

# The kinds of the positional arguments of COMMAND, one a line, from the
# "Positionals:" part of its help ("FILE.DAT", "A.DAT B.DAT", "DEVICE").
_rk570_positionals() {
  local line part= entry
  while IFS= read -r line; do
    case $line in
      [!\ ]*:) part=$line ;;
      "  "[!\ ]*)
        entry=${line#  }
        [[ $part == Positionals: ]] && printf '%s\n' "${entry%%  *}"
        ;;
    esac
  done < <("$_rk570_program" "$1" --help 2>/dev/null)
}

# Adds to COMPREPLY the words of standard input that start with the current
# word, in any letter case.
_rk570_add_matching() {
  local word
  while IFS= read -r word; do
    [[ ${word,,} == "${_rk570_cur,,}"* ]] && COMPREPLY+=("$word")
  done
}

# Adds to COMPREPLY the files that start with the current word and end with
# one of the extensions given (none given: any file), in any letter case,
# and the folders, to go on into.
_rk570_add_files() {
  local file extension
  compopt -o filenames 2>/dev/null
  while IFS= read -r file; do
    if [[ -d $file || $# -eq 0 ]]; then
      COMPREPLY+=("$file")
      continue
    fi
    for extension; do
      if [[ ${file,,} == *."$extension" ]]; then
        COMPREPLY+=("$file")
        break
      fi
    done
  done < <(compgen -f -- "$_rk570_cur")
}

# Adds to COMPREPLY what a value of the kind given may be: "DEVICE", a file
# name such as "FILE.DAT" or "FILE.CSV", "FILE.DAT|FILE.CSV", "PATH", "FILE",
# "COMMAND"; other kinds (NAME, a number) have nothing to offer.
_rk570_add_kind() {
  local kind=$1
  local -a extensions=()
  case $kind in
    DEVICE)
      _rk570_add_matching < <("$_rk570_program" ports --names 2>/dev/null)
      # A device the list does not know (a pseudo-terminal): its path.
      [[ ${#COMPREPLY[@]} -eq 0 && $_rk570_cur == /* ]] && _rk570_add_files
      return
      ;;
    COMMAND)
      _rk570_add_matching < <(_rk570_commands)
      return
      ;;
  esac
  [[ ${kind^^} == *.DAT* ]] && extensions+=(dat)
  [[ ${kind^^} == *.CSV* ]] && extensions+=(csv)
  if [[ ${#extensions[@]} -gt 0 ]]; then
    _rk570_add_files "${extensions[@]}"
  elif [[ $kind == FILE* || $kind == PATH || $kind == *.* ]]; then
    _rk570_add_files
  fi
}

_rk570() {
  local _rk570_program=${1:-rk570}
  [[ $_rk570_program == "~/"* ]] && _rk570_program=$HOME/${_rk570_program#"~/"}
  [[ $_rk570_program == */* && ! -x $_rk570_program ]] && _rk570_program=rk570
  COMPREPLY=()

  local _rk570_cur=${COMP_WORDS[COMP_CWORD]}
  local option=
  # bash splits "--model=P3" into "--model", "=" and "P3".
  if [[ $_rk570_cur == = ]]; then
    option=${COMP_WORDS[COMP_CWORD - 1]}
    _rk570_cur=
  elif ((COMP_CWORD >= 2)) && [[ ${COMP_WORDS[COMP_CWORD - 1]} == = ]]; then
    option=${COMP_WORDS[COMP_CWORD - 2]}
  fi

  # The command, and whether the current word is an option's value: the
  # words before it, an option's value skipped with the option.
  local command= options word value_kind= i
  options=$(_rk570_options "")
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ -n $value_kind ]]; then
      value_kind=
      [[ $word == = ]] && value_kind=taken
      continue
    fi
    if [[ $word == -* ]]; then
      value_kind=$(_rk570_kind_of "$word" "$options")
    elif [[ -z $command ]]; then
      command=$word
      options=$(_rk570_options "$command")
    fi
  done
  if [[ -z $option && -n $value_kind ]]; then
    option=${COMP_WORDS[COMP_CWORD - 1]}
  fi

  if [[ -n $option ]]; then
    if _rk570_choices "$option" >/dev/null; then
      _rk570_add_matching < <(_rk570_choices "$option")
    else
      _rk570_add_kind "$(_rk570_kind_of "$option" "$options")"
    fi
  elif [[ $_rk570_cur == -* ]]; then
    _rk570_add_matching < <(cut -f1 <<<"$options")
  elif [[ -z $command ]]; then
    _rk570_add_matching < <(_rk570_commands)
  else
    local kind
    while IFS= read -r kind; do
      _rk570_add_kind "$kind"
    done < <(_rk570_positionals "$command")
  fi
  return 0
}

# The kind of value OPTION takes among OPTIONS (from _rk570_options), ""
# when it takes none or is not known.
_rk570_kind_of() {
  local name kind
  while IFS=$'\t' read -r name kind; do
    if [[ $name == "$1" ]]; then
      printf '%s' "$kind"
      return
    fi
  done <<<"$2"
}

complete -F _rk570 rk570

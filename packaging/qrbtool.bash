# bash completion for qrbtool.
# It reads the commands, options and usage lines from the tool's own help (`qrbtool --help`,
# `qrbtool help COMMAND`), so it offers whatever the tool being completed takes.

# The heads ("--from T", "--json") of the option lines of a help text on stdin: two spaces, the
# option and its value, then two spaces or more before the text.
_qrbtool_option_heads() {
    local line
    while IFS= read -r line; do
        [[ $line == "  --"* ]] || continue
        line=${line#  }
        printf '%s\n' "${line%%  *}"
    done
}

# The command names of the overview on stdin: its lines "  NAME ARGUMENTS...".
_qrbtool_commands() {
    local line
    while IFS= read -r line; do
        [[ $line =~ ^\ \ ([a-z]+)( |$) ]] && printf '%s\n' "${BASH_REMATCH[1]}"
    done | sort -u
}

# Values of a placeholder: the words of "text|csv|json", file names for files, nothing for a
# time, a number or a text.
_qrbtool_values() {
    local placeholder=$1 cur=$2
    case $placeholder in
        *'|'*) mapfile -t COMPREPLY < <(compgen -W "${placeholder//|/ }" -- "$cur") ;;
        FILE* | OUT* | INI)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            ;;
    esac
}

_qrbtool() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local tool=${COMP_WORDS[0]}
    [[ $tool == "~/"* ]] && tool=$HOME/${tool#"~/"}
    COMPREPLY=()
    [[ $prev == --codepage ]] && return

    # The command: the first word that is no global option or its value.
    local i command= at=0
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            --codepage) ((i++)) ;;
            -*) ;;
            *) command=${COMP_WORDS[i]} at=$i && break ;;
        esac
    done
    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "$("$tool" --help 2>/dev/null | _qrbtool_option_heads | cut -d' ' -f1)" -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -W "$("$tool" --help 2>/dev/null | _qrbtool_commands)" -- "$cur")
        fi
        return
    fi

    local help heads head
    help=$("$tool" help "$command" 2>/dev/null) || return
    heads=$(_qrbtool_option_heads <<<"$help")

    # The value of an option.
    while IFS= read -r head; do
        if [[ $head == "$prev "* ]]; then
            _qrbtool_values "${head#* }" "$cur"
            return
        fi
    done <<<"$heads"
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(cut -d' ' -f1 <<<"$heads")" -- "$cur")
        return
    fi
    if [[ $command == help ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$("$tool" --help 2>/dev/null | _qrbtool_commands)" -- "$cur")
        return
    fi

    # A positional argument: the words typed so far (options and their values left out) pick
    # the usage lines they fit; the next word of those lines is a word to offer or a placeholder.
    local -a typed=()
    for ((i = at + 1; i < COMP_CWORD; i++)); do
        if [[ ${COMP_WORDS[i]} == --* ]]; then
            grep -q -- "^${COMP_WORDS[i]} " <<<"$heads" && ((i++))
        else
            typed+=("${COMP_WORDS[i]}")
        fi
    done
    local line words=() placeholder= literal=
    while IFS= read -r line; do
        [[ $line =~ ^(usage:|\ {6})\ qrbtool\ $command\ (.*)$ ]] || continue
        read -ra words <<<"${BASH_REMATCH[2]}"
        local fits=1 n=${#typed[@]}
        for ((i = 0; i < n; i++)); do
            [[ ${words[i]} == [a-z]* && ${words[i]} != "${typed[i]}" ]] && fits=0
        done
        local next=${words[n]}
        [[ $fits == 1 && -n $next && $next != [[-]* ]] || continue
        if [[ $next == [a-z]* ]]; then literal+=" $next"; else placeholder=$next; fi
    done <<<"$help"
    if [[ -n $literal ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$literal" -- "$cur")
    elif [[ -n $placeholder ]]; then
        _qrbtool_values "$placeholder" "$cur"
    fi
}

complete -F _qrbtool qrbtool

# Bash completion of kestro-cli: its options and the values they take.

_kestro_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local i
    # After --, every word is an expression.
    for ((i = 1; i < COMP_CWORD; i++)); do
        [[ ${COMP_WORDS[i]} == -- ]] && return 0
    done

    # With "=" in COMP_WORDBREAKS (the default), --color=al arrives as three words.
    if [[ $cur == = && $prev == --color ]]; then
        COMPREPLY=($(compgen -W 'auto always never'))
        return 0
    fi
    if [[ $prev == = && ${COMP_WORDS[COMP_CWORD - 2]} == --color ]]; then
        COMPREPLY=($(compgen -W 'auto always never' -- "$cur"))
        return 0
    fi
    if [[ $cur == --color=* ]]; then
        COMPREPLY=($(compgen -P --color= -W 'auto always never' -- "${cur#--color=}"))
        return 0
    fi
    if [[ $cur == = && $prev == --view ]]; then
        COMPREPLY=($(compgen -W 'exactly at-least at-most'))
        return 0
    fi
    if [[ $prev == = && ${COMP_WORDS[COMP_CWORD - 2]} == --view ]]; then
        COMPREPLY=($(compgen -W 'exactly at-least at-most' -- "$cur"))
        return 0
    fi
    if [[ $cur == --view=* ]]; then
        COMPREPLY=($(compgen -P --view= -W 'exactly at-least at-most' -- "${cur#--view=}"))
        return 0
    fi

    case $prev in
        --view)
            COMPREPLY=($(compgen -W 'exactly at-least at-most' -- "$cur"))
            return 0
            ;;
        --roll | --max-outcomes | --max-work | --max-memory | --option)
            # A number, a size or KEY=VALUE: nothing to offer.
            return 0
            ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--report --html --profile --json --roll --csv --svg --view= --color= --option
            --max-outcomes --max-work --max-memory --help --version --' -- "$cur"))
        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
    fi
    return 0
}

complete -F _kestro_cli kestro-cli

# bash completion for zanvio

# Names of one section of `zanvio effects`: field 2 of the distortion lines, 1 of the colour
# filters, 2 of the voices.
_zanvio_catalogue() {
    local section=$1 field=$2
    zanvio effects 2>/dev/null | awk -v section="$section" -v field="$field" '
        /^[^ ]/ { on = index($0, section) == 1; next }
        on { print $field }'
}

# Needs nothing of the bash-completion package; file names come from bash's own completion
# (complete -o default) wherever nothing is offered.
_zanvio() {
    local cword=$COMP_CWORD
    local cur=${COMP_WORDS[cword]} prev=${COMP_WORDS[cword - 1]} command=${COMP_WORDS[1]}
    COMPREPLY=()

    local commands="make clip still sheet effects voice voices library cameras microphones"
    if ((cword == 1)); then
        COMPREPLY=($(compgen -W "$commands --help" -- "$cur"))
        return
    fi

    case $prev in
        --distortion)
            COMPREPLY=($(compgen -W "$(_zanvio_catalogue Distortions 2)" -- "$cur"))
            return ;;
        --filter)
            COMPREPLY=($(compgen -W "$(_zanvio_catalogue 'Colour filters' 1)" -- "$cur"))
            return ;;
        --voice | --name)
            COMPREPLY=($(compgen -W "$(_zanvio_catalogue Voices 2)" -- "$cur"))
            return ;;
        --camera)
            COMPREPLY=($(compgen -W "$(zanvio cameras 2>/dev/null | cut -f1) pipewire pattern" -- "$cur"))
            return ;;
        --microphone)
            COMPREPLY=($(compgen -W "$(zanvio microphones 2>/dev/null | cut -f1)" -- "$cur"))
            return ;;
        --rotation)
            COMPREPLY=($(compgen -W "0 1 2 3 4 5 6 7" -- "$cur"))
            return ;;
        --in | --out | --seconds | --time)
            return ;;
    esac

    local options
    case $command in
        make) options="--camera --microphone --front --back --distortion --filter --voice --seconds --follow-face" ;;
        clip) options="--distortion --filter --voice --in --out --follow-face" ;;
        still) options="--distortion --in --out --rotation --filter --thumb --time --follow-face" ;;
        sheet) options="--in --out --back --rotation" ;;
        voice) options="--name --in --out" ;;
        library)
            if ((cword == 2)); then
                COMPREPLY=($(compgen -W "list delete" -- "$cur"))
            fi
            return ;;
        *) return ;;
    esac
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
}
complete -o default -F _zanvio zanvio

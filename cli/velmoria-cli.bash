# bash completion for velmoria-cli: its options, the page layouts of --layout, PDF files (and
# folders on the way to them) as operands, folders after -o. Needs nothing of the bash-completion
# package; installed where that package looks for it.

_velmoria_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    # "--layout=Two" comes as "--layout", "=" and "Two": bash splits words at "=".
    if [[ $cur == = ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 1]}
        cur=
    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi
    local layouts='SinglePage OneColumn TwoColumnLeft TwoColumnRight TwoPageLeft TwoPageRight'
    local IFS=$'\n'
    COMPREPLY=()
    case $prev in
    -o | --output-dir)
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -d -- "$cur"))
        return
        ;;
    --layout)
        COMPREPLY=($(compgen -W "${layouts// /$'\n'}" -- "$cur"))
        return
        ;;
    --password-file)
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
        return
        ;;
    -j | --jobs)
        COMPREPLY=($(compgen -W "0"$'\n'"$(nproc 2>/dev/null || echo 2)" -- "$cur"))
        return
        ;;
    esac
    # Options, unless "--" ended them.
    local word=
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        [[ $word == -- ]] && break
    done
    if [[ $cur == -* && $word != -- ]]; then
        local options='-o --output-dir= -c --count -j --jobs= --standard --layout= --password-file=
-q --quiet -h --help --version --show --json --restore'
        COMPREPLY=($(compgen -W "${options// /$'\n'}" -- "$cur"))
        [[ ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
        return
    fi
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -f -X '!*.[pP][dD][fF]' -- "$cur") $(compgen -d -- "$cur"))
}
complete -F _velmoria_cli velmoria-cli

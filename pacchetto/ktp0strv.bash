# bash completion for ktp0strv.
# The options are read from the program's own --help, so that a new option is offered as soon
# as the program has it; the coding types and the page sizes are the program's fixed lists, the
# templates the program's own listing.

# The long options in the --help listing, one a line; with "valore", only those that take one.
_ktp0strv_opzioni() {
    local comando=$1 quali=${2-}
    local regola='s/^  \(-[[:alnum:]], \)\{0,1\}\(--[[:alnum:]-]\{1,\}\).*/\2/p'
    [[ $quali == valore ]] && regola='s/^  \(-[[:alnum:]], \)\{0,1\}\(--[[:alnum:]-]\{1,\}\) <.*/\2/p'
    LC_ALL=C "$comando" --help 2>/dev/null | sed -n "$regola"
}

# Offers the words of a list, one a line, that begin with the current word, quoted for the shell.
_ktp0strv_offri() {
    local parola
    COMPREPLY=()
    while IFS= read -r parola; do
        [[ -n $parola && $parola == "$cur"* ]] && COMPREPLY+=("$(printf '%q' "$parola")")
    done
}

_ktp0strv() {
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        --tipo)
            _ktp0strv_offri < <(printf '%s\n' 2/5BARRE 2/5IND 2/5INT 39 32 EAN8 EAN13 UPC/A 128B DM GS1DM QR GS1128)
            return
            ;;
        --livello-qr)
            _ktp0strv_offri < <(printf '%s\n' L M Q H)
            return
            ;;
        --pagina)
            _ktp0strv_offri < <(printf '%s\n' A3 A4 A5 A6 B4 B5 Letter Legal)
            return
            ;;
        --modello)
            # The names the program lists, brand and part, before their description.
            _ktp0strv_offri < <("${words[0]}" --modelli '' 2>/dev/null | sed -n 's/ — .*//p')
            return
            ;;
        --stampante)
            _ktp0strv_offri < <(lpstat -e 2>/dev/null)
            return
            ;;
        --font)
            _ktp0strv_offri < <(fc-list : family 2>/dev/null | cut -d, -f1 | sort -u)
            return
            ;;
        --pdf)
            _filedir pdf
            return
            ;;
        --png)
            _filedir png
            return
            ;;
        --lavoro | --salva-lavoro)
            _filedir ini
            return
            ;;
        --elenco)
            _filedir '@(csv|tsv|txt)'
            return
            ;;
        -*)
            if [[ $prev == --* ]] && _ktp0strv_opzioni "${words[0]}" valore | grep -qxF -- "$prev"; then
                return # a number or a text: nothing to offer
            fi
            ;;
    esac
    $split && return

    # The program takes no other arguments than options.
    _ktp0strv_offri < <(_ktp0strv_opzioni "${words[0]}")
}
complete -F _ktp0strv ktp0strv

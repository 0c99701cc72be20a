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

# The word being completed as the program will get it, without the shell's quoting, in testo;
# the quote it was opened with, if any, in virgolette. Read, never evaluated.
_ktp0strv_senza_virgolette() {
    local parola=$1 c
    testo='' virgolette=''
    case $parola in
        \"* | \'*)
            virgolette=${parola:0:1}
            parola=${parola:1}
            [[ $parola == *"$virgolette" ]] && parola=${parola%"$virgolette"}
            ;;
    esac
    if [[ $virgolette == "'" ]]; then
        testo=$parola
        return
    fi
    while [[ $parola == *\\* ]]; do
        testo+=${parola%%\\*}
        parola=${parola#*\\}
        c=${parola:0:1}
        # Within double quotes a backslash escapes only these.
        [[ $virgolette == '"' && $c != [\\\"\$\`] ]] && testo+='\'
        testo+=$c
        parola=${parola:1}
    done
    testo+=$parola
}

# Offers the names of a list, one a line, that begin with the current word, each whole even
# with spaces in it: quoted for the shell when the word was typed without quotes, as they are
# (within the quote readline keeps open) when it was typed after one.
_ktp0strv_offri() {
    local nome testo virgolette
    _ktp0strv_senza_virgolette "$cur"
    COMPREPLY=()
    while IFS= read -r nome; do
        [[ -n $nome && $nome == "$testo"* ]] || continue
        case $virgolette in
            '') printf -v nome '%q' "$nome" ;;
            '"')
                nome=${nome//\\/\\\\}
                nome=${nome//\"/\\\"}
                nome=${nome//\$/\\\$}
                nome=${nome//\`/\\\`}
                ;;
        esac
        COMPREPLY+=("$nome")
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
            _filedir '@(csv|tsv|txt|xlsx|ods)'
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

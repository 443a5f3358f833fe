#!/usr/bin/env bash
# check_layers.sh [ROOT]: fails when a folder includes a folder it may not
# use, or uses Qt where it may not. Each layer may use only the layers before
# it in this order; tests/, bench/ and fuzz/ beside a layer follow its rule
# and may also use test_support/.
#   engine <- shell <- boards <- host <- links <- standalone <- ui <- tools <- apps
# Inside the engine, text/ includes no other engine folder.
# Only ui/ and the editor's and player's main blocks may include Qt Widgets
# (or QScintilla, Qt GUI, Qt PrintSupport); the engine includes no Qt at all.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"

layers=(engine shell boards host links standalone ui tools apps)
widget_folders='^(ui|apps/editor|apps/player)/'
# Qt Widgets, Gui, PrintSupport and QScintilla headers: by module path, or by
# the class names of those modules this code base may reach for.
widget_headers='#[[:space:]]*include[[:space:]]*<(QtWidgets|QtGui|QtPrintSupport|Qsci)/|#[[:space:]]*include[[:space:]]*<Q(Abstract(Button|ItemView|ScrollArea|Slider|SpinBox)|Action|Application|BoxLayout|CheckBox|Clipboard|ComboBox|Dialog|DockWidget|FileDialog|Font|FormLayout|Frame|GridLayout|GroupBox|GuiApplication|HBoxLayout|HeaderView|Icon|InputDialog|KeySequence|Label|Layout|LineEdit|ListView|ListWidget|MainWindow|Menu|MenuBar|MessageBox|Painter|Pixmap|PlainTextEdit|PrintDialog|Printer|ProgressBar|PushButton|RadioButton|ScrollArea|Shortcut|Slider|SpinBox|Splitter|StackedWidget|StatusBar|Style|SystemTrayIcon|TabWidget|TableView|TableWidget|TextEdit|ToolBar|ToolButton|TreeView|TreeWidget|VBoxLayout|Widget)>'
qt_header='#[[:space:]]*include[[:space:]]*<Q'
widget_link='Qt6::(Widgets|Gui|PrintSupport)|qscintilla'

failures=0
fail() {
    echo "layering: $1" >&2
    failures=$((failures + 1))
}

rank_of() {
    local i
    for i in "${!layers[@]}"; do
        [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
    done
    echo -1
}

sources() {
    git ls-files -co --exclude-standard -- "$1" | grep -E '\.(h|hpp|cpp|cc)$' || true
}

for layer in "${layers[@]}"; do
    [ -d "$layer" ] || continue
    rank=$(rank_of "$layer")
    while IFS= read -r file; do
        [ -n "$file" ] || continue
        in_checks=0
        if [[ "$file" =~ /(tests|bench|fuzz)/ ]]; then in_checks=1; fi
        while IFS=: read -r line used; do
            [ "$used" = "$layer" ] && continue
            if [ "$used" = test_support ]; then
                if [ "$in_checks" != 1 ]; then fail "$file:$line: test_support is for tests only"; fi
                continue
            fi
            used_rank=$(rank_of "$used")
            if [ "$used_rank" -lt 0 ]; then continue; fi # a header beside the file, not a layer
            if [ "$used_rank" -gt "$rank" ]; then fail "$file:$line: $layer may not include $used/"; fi
        done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' "$file" |
                     sed -E 's/^([0-9]+):.*include[[:space:]]*"([a-z_]+)\/.*/\1:\2/')
        if [ "$layer" = engine ]; then
            hit=$(grep -nE "$qt_header" "$file" | head -1 | cut -d: -f1 || true)
            if [ -n "$hit" ]; then fail "$file:$hit: the engine includes no Qt"; fi
        elif ! [[ "$file" =~ $widget_folders ]]; then
            hit=$(grep -nE "$widget_headers" "$file" | head -1 | cut -d: -f1 || true)
            if [ -n "$hit" ]; then fail "$file:$hit: only ui/ includes Qt Widgets"; fi
        fi
    done < <(sources "$layer")
done

# engine/text/ is the part of the engine the other layers use: it stands alone.
while IFS= read -r file; do
    [ -n "$file" ] || continue
    hit=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"engine/' "$file" |
              grep -vE '"engine/text/' | head -1 | cut -d: -f1 || true)
    if [ -n "$hit" ]; then fail "$file:$hit: engine/text/ includes nothing else of the engine"; fi
done < <(sources engine/text)

# The build files: the engine links no Qt, and only the window folders link
# the widget modules.
while IFS= read -r cmake_file; do
    [ -n "$cmake_file" ] || continue
    if [[ "$cmake_file" =~ ^engine/ ]] && grep -qE 'Qt6::' "$cmake_file"; then
        fail "$cmake_file: the engine links no Qt"
    fi
    if ! [[ "$cmake_file" =~ $widget_folders ]] && grep -qE "$widget_link" "$cmake_file"; then
        fail "$cmake_file: only ui/ links Qt Widgets"
    fi
done < <(git ls-files -co --exclude-standard -- '*CMakeLists.txt' | grep -v '^CMakeLists.txt$' || true)

# test_support serves the tests of every layer: Qt Core, the standard library and
# its own headers only.
while IFS= read -r file; do
    [ -n "$file" ] || continue
    if grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
           grep -qvE '"test_support/'; then
        fail "$file: test_support includes no layer"
    fi
    if grep -qE "$widget_headers" "$file"; then fail "$file: test_support includes no Qt Widgets"; fi
done < <(sources test_support)

if [ "$failures" -gt 0 ]; then
    echo "layering: $failures violation(s)" >&2
    exit 1
fi
echo "layering: ok"

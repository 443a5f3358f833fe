/*
 * Serialises an element tree into a string buffer that is written to the stream in pieces.
 * WriteHeader writes and flushes the declaration. WriteRootItem then walks the tree with a stack
 * instead of recursion, emitting an opening or self-closing tag for each element and a closing tag
 * once its last child is done.
 */
#include "engine/xml/xml_writer.h"

#include "engine/script_error.h"
#include "engine/text/codepage.h"

#include <utility>
#include <vector>

namespace veltran {
namespace {

constexpr std::size_t block_size = 4096;

} // namespace

TfsXMLWriter::TfsXMLWriter(std::ostream& stream) : stream_(stream) {}

void TfsXMLWriter::WriteHeader() {
    buffer_ += R"(<?xml version="1.0"?>)";
    end_line();
    flush();
}

void TfsXMLWriter::WriteRootItem(const TfsXMLItem& root) {
    // Iterative walk: each entry is an element and the index of its next child.
    std::vector<std::pair<const TfsXMLItem*, int>> open;
    write_open(root, 0);
    // A childless element is written as <name/> and never pushed, so it gets no closing tag.
    if (root.Count()) open.emplace_back(&root, 0);
    while (!open.empty()) {
        auto& [item, next] = open.back();
        // The stack size is the depth of the next child: children of the root go at level 1, and
        // the root's own closing tag goes at level 0.
        const int level = static_cast<int>(open.size());
        if (next == item->Count()) {
            write_close(*item, level - 1);
            open.pop_back();
            continue;
        }
        const TfsXMLItem& child = item->Items(next++);
        write_open(child, level);
        if (child.Count()) open.emplace_back(&child, 0);
        // Once the buffer passes block_size bytes it is written out, so a large tree is never held
        // whole in memory.
        flush_if_full();
    }
    flush();
}

void TfsXMLWriter::write_open(const TfsXMLItem& item, int level) {
    begin_line(level);
    buffer_ += '<';
    buffer_ += item.Name;
    if (!item.Text.empty()) {
        buffer_ += ' ';
        // Only the attribute text is converted to UTF-8; the name is written as stored.
        buffer_ += cp1252_to_utf8(item.Text);
    }
    buffer_ += item.Count() ? ">" : "/>";
    end_line();
}

void TfsXMLWriter::write_close(const TfsXMLItem& item, int level) {
    begin_line(level);
    buffer_ += "</";
    buffer_ += item.Name;
    buffer_ += '>';
    end_line();
}

void TfsXMLWriter::begin_line(int level) {
    if (AutoIndent) buffer_.append(static_cast<std::size_t>(level) * 2, ' ');
}

void TfsXMLWriter::end_line() {
    if (AutoIndent) buffer_ += "\r\n";
}

void TfsXMLWriter::flush_if_full() {
    if (buffer_.size() > block_size) flush();
}

void TfsXMLWriter::flush() {
    stream_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
    // The buffer is emptied before the check, so after an error it holds nothing.
    if (!stream_) throw TfsError("Stream write error");
}

} // namespace veltran

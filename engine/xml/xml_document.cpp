/*
 * Loads and saves a whole document. Loading clears the old tree, then a TfsXMLReader reads the
 * "<?xml" declaration and then the root element into root_. Saving has a TfsXMLWriter write the
 * declaration and then the root's subtree, using the document's AutoIndent.
 */
#include "engine/xml/xml_document.h"

#include "engine/script_error.h"
#include "engine/xml/xml_reader.h"
#include "engine/xml/xml_writer.h"

#include <fstream>

namespace veltran {

void TfsXMLDocument::Clear() {
    root_.Clear();
    root_.Name.clear();
    root_.Text.clear();
    root_.Data = nullptr;
}

void TfsXMLDocument::LoadFromStream(std::istream& stream) {
    // Clearing first means a failed read leaves only what this load read, never old content.
    Clear();
    TfsXMLReader reader(stream);
    reader.ReadHeader();
    reader.ReadRootItem(root_);
}

void TfsXMLDocument::LoadFromFile(const std::string& path) {
    // Binary mode passes bytes through without newline translation, both here and in SaveToFile.
    std::ifstream file(path, std::ios::binary);
    if (!file) throw cannot_open_file(path);
    LoadFromStream(file);
}

void TfsXMLDocument::SaveToStream(std::ostream& stream) const {
    TfsXMLWriter writer(stream);
    writer.AutoIndent = AutoIndent;
    writer.WriteHeader();
    writer.WriteRootItem(root_);
}

void TfsXMLDocument::SaveToFile(const std::string& path) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) throw TfsError("Cannot create file \"" + path + "\"");
    SaveToStream(file);
}

} // namespace veltran

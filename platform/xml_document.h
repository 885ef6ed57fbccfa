#pragma once
// XML documents (pugixml underneath): element lookup by name, attribute lookup by name, and the
// line and column of any element or attribute for tools that point at the source.
// No document type declarations are processed, so no entity of any kind is expanded from outside.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class XmlDocument;

struct XmlPosition {
  int line = 0;    // 1-based; 0 when unknown
  int column = 0;  // 1-based
};

class XmlElement {
 public:
  XmlElement() = default;
  bool valid() const { return node_ != nullptr; }
  explicit operator bool() const { return valid(); }
  std::string name() const;
  // First child element with the name; invalid when none.
  XmlElement Child(const std::string& name) const;
  std::vector<XmlElement> Children() const;
  bool HasAttribute(const std::string& name) const;
  // The attribute's text, or nothing when the element has no such attribute.
  std::optional<std::string> Attribute(const std::string& name) const;
  // Byte offset in the source of the element's name, or of the attribute's name (the element's when absent);
  // -1 when unknown.
  long offset() const;
  long AttributeOffset(const std::string& name) const;
  const XmlDocument* document() const { return doc_; }

 private:
  friend class XmlDocument;
  XmlElement(const XmlDocument* d, void* n) : doc_(d), node_(n) {}
  const XmlDocument* doc_ = nullptr;
  void* node_ = nullptr;  // pugi::xml_node_struct
};

class XmlDocument {
 public:
  XmlDocument();
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // Parses the text; false with error() and errorOffset() set when it is not well-formed.
  // Every text the configuration holds goes on into JSON, the log and the screen, so bytes that are not
  // UTF-8 are repaired here, where the documents enter: each becomes U+FFFD (see repairedBytes()).
  bool Parse(const std::string& text);
  // Bytes of the given text that were not UTF-8, and the offset of the first in the parsed source.
  size_t repairedBytes() const { return repaired_; }
  long firstRepairOffset() const { return firstRepair_; }
  const std::string& error() const { return error_; }
  long errorOffset() const { return errorOffset_; }
  // The document element (first element at the top), invalid when none.
  XmlElement Root() const;
  // Line and column (counted in characters) of a byte offset of the parsed source.
  XmlPosition PositionOf(long offset) const;

 private:
  friend class XmlElement;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string error_;
  long errorOffset_ = -1;
  size_t repaired_ = 0;
  long firstRepair_ = -1;
};

}  // namespace platform

#include "platform/xml_document.h"

#include <pugixml.hpp>

#include <cstring>

#include "engine/utf8.h"

namespace platform {

struct XmlDocument::Impl {
  pugi::xml_document doc;
  std::string source;             // the text as given, for positions
  char* buffer = nullptr;         // pugixml's in-place copy (offsets are taken from it)
  size_t bufferSize = 0;
};

namespace {
pugi::xml_node Node(void* n) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(n)); }
}  // namespace

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;

bool XmlDocument::Parse(const std::string& text) {
  impl_ = std::make_unique<Impl>();
  impl_->source = text;
  error_.clear();
  errorOffset_ = -1;
  size_t first = 0;
  repaired_ = engine::RepairUtf8(impl_->source, &first);
  firstRepair_ = repaired_ ? long(first) : -1;
  const std::string& utf8 = impl_->source;
  // The document owns a copy it parses in place, so every name and value points into it.
  impl_->bufferSize = utf8.size();
  impl_->buffer = static_cast<char*>(pugi::get_memory_allocation_function()(utf8.size() + 1));
  if (!impl_->buffer) {
    error_ = "Out of memory";
    return false;
  }
  std::memcpy(impl_->buffer, utf8.data(), utf8.size());
  impl_->buffer[utf8.size()] = 0;
  // parse_default leaves the document type declaration unread: no entity is ever expanded.
  pugi::xml_parse_result r = impl_->doc.load_buffer_inplace_own(impl_->buffer, utf8.size(), pugi::parse_default,
                                                                pugi::encoding_utf8);
  if (!r) {
    error_ = r.description();
    errorOffset_ = long(r.offset);
    return false;
  }
  if (!impl_->doc.document_element()) {
    error_ = "No document element";
    errorOffset_ = 0;
    return false;
  }
  return true;
}

XmlElement XmlDocument::Root() const {
  pugi::xml_node n = impl_->doc.document_element();
  return n ? XmlElement(this, n.internal_object()) : XmlElement();
}

XmlPosition XmlDocument::PositionOf(long offset) const {
  if (offset < 0 || size_t(offset) > impl_->source.size()) return {};
  XmlPosition p{1, 1};
  for (long i = 0; i < offset; ++i) {
    const auto c = static_cast<unsigned char>(impl_->source[size_t(i)]);
    if (c == '\n') {
      p.line++;
      p.column = 1;
    } else if ((c & 0xC0) != 0x80) {
      p.column++;  // a character's continuation bytes do not move the column
    }
  }
  return p;
}

std::string XmlElement::name() const { return valid() ? Node(node_).name() : ""; }

XmlElement XmlElement::Child(const std::string& name) const {
  if (!valid()) return {};
  pugi::xml_node c = Node(node_).child(name.c_str());
  return c ? XmlElement(doc_, c.internal_object()) : XmlElement();
}

std::vector<XmlElement> XmlElement::Children() const {
  std::vector<XmlElement> out;
  if (!valid()) return out;
  for (pugi::xml_node c : Node(node_).children())
    if (c.type() == pugi::node_element) out.push_back(XmlElement(doc_, c.internal_object()));
  return out;
}

bool XmlElement::HasAttribute(const std::string& name) const {
  return valid() && bool(Node(node_).attribute(name.c_str()));
}

std::optional<std::string> XmlElement::Attribute(const std::string& name) const {
  if (!valid()) return std::nullopt;
  pugi::xml_attribute a = Node(node_).attribute(name.c_str());
  if (!a) return std::nullopt;
  // The source was repaired before parsing, but a character reference can still name a surrogate.
  std::string v = a.value();
  engine::RepairUtf8(v);
  return v;
}

long XmlElement::offset() const { return valid() ? long(Node(node_).offset_debug()) : -1; }

long XmlElement::AttributeOffset(const std::string& name) const {
  if (!valid()) return -1;
  pugi::xml_attribute a = Node(node_).attribute(name.c_str());
  if (!a) return offset();
  const auto& impl = *doc_->impl_;
  // In-place parsing leaves names and values inside the buffer; the name gives the attribute's start.
  const char* p = a.name();
  if (p >= impl.buffer && p < impl.buffer + impl.bufferSize) return long(p - impl.buffer);
  return offset();
}

}  // namespace platform

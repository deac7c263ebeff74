#include "platform/EncodingDeclaration.h"

#include "platform/EncodingLabels.h"

#include <set>
#include <string>

namespace ferrowend {
namespace {

// HTML's ASCII white space; the vertical tab is not among it.
bool isSpace(char c) {
  return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

// Lowers ASCII letters only, so the bytes of other encodings pass through unchanged; callers
// compare against lowercase words.
char lowered(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool startsWithIgnoringCase(std::string_view text, std::size_t at, std::string_view word) {
  // Callers pass an `at` below text.size(), so this subtraction gives the bytes left; too few
  // means no match.
  if (text.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (lowered(text[at + i]) != word[i]) return false;
  }
  return true;
}

// As a page declares an encoding: a UTF-16 label stands for UTF-8 (the page could not be read to its
// <meta> otherwise), and x-user-defined for windows-1252.
std::string_view asDeclared(std::string_view encoding) {
  if (encoding == "utf-16le" || encoding == "utf-16be") return "utf-8";
  if (encoding == "x-user-defined") return "windows-1252";
  return encoding;
}

// The charset named in a Content-Type value ("text/html; charset=shift_jis").
std::optional<std::string_view> encodingOfContent(std::string_view content) {
  std::size_t at = 0;
  // A "charset" not followed, after white space, by "=" is passed over and the search goes on: in
  // "charsetx; charset=utf-8" the second one is used.
  while (true) {
    const std::size_t found = [&] {
      for (std::size_t i = at; i < content.size(); ++i) {
        if (startsWithIgnoringCase(content, i, "charset")) return i;
      }
      return std::string_view::npos;
    }();
    if (found == std::string_view::npos) return std::nullopt;
    // 7 is the length of "charset", so the search resumes just after the word.
    at = found + 7;
    while (at < content.size() && isSpace(content[at])) ++at;
    if (at < content.size() && content[at] == '=') break;
  }
  ++at;
  while (at < content.size() && isSpace(content[at])) ++at;
  // "charset=" with nothing after it names no encoding.
  if (at == content.size()) return std::nullopt;
  const char quote = content[at];
  if (quote == '"' || quote == '\'') {
    const std::size_t end = content.find(quote, at + 1);
    // An unclosed quote gives nothing rather than the rest of the value.
    if (end == std::string_view::npos) return std::nullopt;
    return EncodingOfLabel(content.substr(at + 1, end - at - 1));
  }
  // An unquoted value ends at white space or ";": "shift_jis; x" gives "shift_jis".
  std::size_t end = at;
  while (end < content.size() && !isSpace(content[end]) && content[end] != ';') ++end;
  return EncodingOfLabel(content.substr(at, end - at));
}

// The prescan's walk over the bytes. Running out of bytes anywhere ends it without an encoding.
class MetaScan {
 public:
  // Keeps only a view, so the bytes must outlive the scan.
  explicit MetaScan(std::string_view bytes) : bytes_(bytes) {}

  std::optional<std::string_view> run() {
    for (; at_ < bytes_.size(); ++at_) {
      if (bytes_.substr(at_).starts_with("<!--")) {
        // The dashes that end it may be those that began it: "<!-->" is a whole comment.
        const std::size_t end = bytes_.find("-->", at_ + 2);
        if (end == std::string_view::npos) return std::nullopt;
        // Leaves at_ on the ">", which the loop's increment steps past.
        at_ = end + 2;
      } else if (startsWithIgnoringCase(bytes_, at_, "<meta") && at_ + 5 < bytes_.size() &&
                 (isSpace(bytes_[at_ + 5]) || bytes_[at_ + 5] == '/')) {
        // Only past "<meta"; nextAttribute skips the white space or "/" that follows.
        at_ += 5;
        // No outer value means the bytes ran out, which ends the whole scan; an empty inner value
        // means this <meta> declared nothing and the scan goes on.
        const std::optional<std::optional<std::string_view>> found = meta();
        if (!found) return std::nullopt;
        if (*found) return asDeclared(**found);
      } else if (isTagStart()) {
        while (at_ < bytes_.size() && !isSpace(bytes_[at_]) && bytes_[at_] != '>') ++at_;
        Attribute attribute;
        while (true) {
          const Got got = nextAttribute(attribute);
          if (got == Got::OutOfBytes) return std::nullopt;
          if (got == Got::None) break;
        }
      } else if (bytes_.substr(at_).starts_with("<!") || bytes_.substr(at_).starts_with("</") ||
                 bytes_.substr(at_).starts_with("<?")) {
        at_ = bytes_.find('>', at_ + 1);
        if (at_ == std::string_view::npos) return std::nullopt;
      }
    }
    // The bytes ended without any declaration.
    return std::nullopt;
  }

 private:
  struct Attribute {
    std::string name;
    std::string value;
  };
  enum class Got { Attribute, None, OutOfBytes };

  // "<" and a letter, or "</" and a letter.
  bool isTagStart() const {
    if (bytes_[at_] != '<') return false;
    std::size_t letter = at_ + 1;
    // A "/" before the letter makes an end tag, which is skipped with its attributes too.
    if (letter < bytes_.size() && bytes_[letter] == '/') ++letter;
    if (letter >= bytes_.size()) return false;
    const char c = lowered(bytes_[letter]);
    return c >= 'a' && c <= 'z';
  }

  // The attributes of a <meta> and what they declare: nothing (an encoding that is not found), or no
  // value at all when the bytes ran out.
  std::optional<std::optional<std::string_view>> meta() {
    // Only the first attribute of each name counts; later repeats are ignored.
    std::set<std::string> seen;
    bool gotPragma = false;
    // Unset while neither a charset nor a usable content was seen; true when the encoding came
    // from content and so needs http-equiv; false when it came from a charset attribute.
    std::optional<bool> needPragma;
    bool charsetSet = false;
    std::optional<std::string_view> charset;  // unset, or set and maybe an unknown label
    Attribute attribute;
    while (true) {
      const Got got = nextAttribute(attribute);
      if (got == Got::OutOfBytes) return std::nullopt;
      if (got == Got::None) break;
      if (!seen.insert(attribute.name).second) continue;
      if (attribute.name == "http-equiv") {
        // nextAttribute has lowered the value, so "Content-Type" matches too.
        if (attribute.value == "content-type") gotPragma = true;
      } else if (attribute.name == "content") {
        const std::optional<std::string_view> found = encodingOfContent(attribute.value);
        // A content charset never replaces one already set: with charset="utf-8" before a content
        // naming koi8-r, utf-8 stays.
        if (found && !charsetSet) {
          charset = found;
          charsetSet = true;
          needPragma = true;
        }
      } else if (attribute.name == "charset") {
        // A charset attribute sets the encoding whatever came before; an unknown label leaves it
        // empty but still set, so a later content cannot fill it.
        charset = EncodingOfLabel(attribute.value);
        charsetSet = true;
        needPragma = false;
      }
    }
    // Nothing is declared when no encoding was found, or when it came from content without
    // http-equiv="content-type".
    if (!needPragma || (*needPragma && !gotPragma)) return std::optional<std::string_view>();
    // Empty when the charset attribute's label was unknown, which the caller takes as no
    // declaration.
    return charset;
  }

  // Reads the attribute at the current byte into `attribute`; None when the tag ends there.
  Got nextAttribute(Attribute& attribute) {
    attribute.name.clear();
    attribute.value.clear();
    while (at_ < bytes_.size() && (isSpace(bytes_[at_]) || bytes_[at_] == '/')) ++at_;
    if (at_ == bytes_.size()) return Got::OutOfBytes;
    if (bytes_[at_] == '>') return Got::None;
    // The name, up to "=", white space, "/" or ">".
    bool spaces = false;
    while (true) {
      if (at_ == bytes_.size()) return Got::OutOfBytes;
      const char c = bytes_[at_];
      // An "=" is part of the name only as its first byte: "==x" gives the name "=".
      if (c == '=' && !attribute.name.empty()) break;
      if (isSpace(c)) {
        spaces = true;
        break;
      }
      // A "/" or ">" ends a name with no value; at_ stays on it, so the next call skips the "/" or
      // returns None at the ">".
      if (c == '/' || c == '>') return Got::Attribute;
      attribute.name += lowered(c);
      ++at_;
    }
    // For "name = value" the spaces are skipped; with no "=" after them the attribute has no value
    // and at_ stays on the next name.
    if (spaces) {
      while (at_ < bytes_.size() && isSpace(bytes_[at_])) ++at_;
      if (at_ == bytes_.size()) return Got::OutOfBytes;
      if (bytes_[at_] != '=') return Got::Attribute;
    }
    ++at_;  // past the "="
    while (at_ < bytes_.size() && isSpace(bytes_[at_])) ++at_;
    if (at_ == bytes_.size()) return Got::OutOfBytes;
    const char first = bytes_[at_];
    // A quoted value runs to the matching quote, lowered, and may hold ">" or white space.
    if (first == '"' || first == '\'') {
      while (true) {
        if (++at_ == bytes_.size()) return Got::OutOfBytes;
        if (bytes_[at_] == first) {
          ++at_;
          return Got::Attribute;
        }
        attribute.value += lowered(bytes_[at_]);
      }
    }
    // "name=>" has an empty value; at_ stays on ">" so the next call returns None.
    if (first == '>') return Got::Attribute;
    // An unquoted value ends at white space or ">"; a "/" stays part of it.
    for (; at_ < bytes_.size(); ++at_) {
      const char c = bytes_[at_];
      if (isSpace(c) || c == '>') return Got::Attribute;
      attribute.value += lowered(c);
    }
    return Got::OutOfBytes;
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
};

// The encoding an XML declaration at the very start names.
std::optional<std::string_view> xmlDeclaredEncoding(std::string_view bytes) {
  // Only a lowercase "<?xml" at the very first byte counts.
  if (!bytes.starts_with("<?xml")) return std::nullopt;
  const std::size_t end = bytes.find('>');
  if (end == std::string_view::npos) return std::nullopt;
  // The declaration runs to the first ">", and only it is searched.
  const std::string_view declaration = bytes.substr(0, end);
  // The first "encoding" anywhere in the declaration is taken, even inside another value.
  std::size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return std::nullopt;
  at += 8;
  const auto skipBlanks = [&] {
    while (at < declaration.size() && static_cast<unsigned char>(declaration[at]) <= 0x20) ++at;
  };
  skipBlanks();
  if (at == declaration.size() || declaration[at] != '=') return std::nullopt;
  ++at;
  skipBlanks();
  if (at == declaration.size()) return std::nullopt;
  const char quote = declaration[at];
  // An unquoted value names nothing.
  if (quote != '"' && quote != '\'') return std::nullopt;
  const std::size_t close = declaration.find(quote, at + 1);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view label = declaration.substr(at + 1, close - at - 1);
  for (const char c : label) {
    // A blank or control byte anywhere in the label gives nothing: " utf-8" is not trimmed.
    if (static_cast<unsigned char>(c) <= 0x20) return std::nullopt;
  }
  const std::optional<std::string_view> encoding = EncodingOfLabel(label);
  if (!encoding) return std::nullopt;
  return asDeclared(*encoding);
}

}  // namespace

std::optional<std::string_view> DeclaredEncoding(std::string_view bytes) {
  // Only the first DeclarationReach bytes are looked at, so a longer file is searched no further.
  bytes = bytes.substr(0, std::min(bytes.size(), DeclarationReach));
  using namespace std::string_view_literals;
  // "<?x" with a zero byte after each character is UTF-16 little-endian text; zeros first mean
  // big-endian.
  if (bytes.starts_with("<\0?\0x\0"sv)) return "utf-16le";
  if (bytes.starts_with("\0<\0?\0x"sv)) return "utf-16be";
  // A <meta> declaration wins over an XML declaration.
  if (const std::optional<std::string_view> found = MetaScan(bytes).run()) return found;
  return xmlDeclaredEncoding(bytes);
}

}  // namespace ferrowend

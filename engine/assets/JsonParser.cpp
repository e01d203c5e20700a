#include "engine/assets/JsonParser.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace engine {
namespace {

using nlohmann::json;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

/// The bytes a string holds as they stand: printable ASCII but the quote and the backslash
/// (control characters are refused, bytes from 0x80 on start UTF-8 sequences to check).
constexpr std::array<bool, 256> kPlainStringByte = [] {
    std::array<bool, 256> plain{};
    for (int b = 0x20; b < 0x80; ++b) plain[static_cast<size_t>(b)] = b != '"' && b != '\\';
    return plain;
}();

/// A number's text (already checked against JSON's grammar) as a double, correctly rounded as
/// the C library's strtod rounds it (the library parser's conversion, in the "C" locale).
bool ToDouble(const char* begin, const char* end, double& out) {
#if defined(__cpp_lib_to_chars)
    const auto result = std::from_chars(begin, end, out);
    if (result.ec == std::errc() && result.ptr == end) return true;
        // Out of range (an underflow that strtod reads as zero or a subnormal, or an overflow):
        // the C library decides, as it does for the library parser.
#endif
    const std::string copy(begin, end);
    char* stop = nullptr;
    out = std::strtod(copy.c_str(), &stop);
    return stop == copy.c_str() + copy.size();
}

void AppendUtf8(std::string& s, uint32_t cp) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

class Reader {
public:
    Reader(const char* begin, const char* end) : p_(begin), end_(end) {}

    bool Document(json& out) {
        // A byte order mark may open the text; the first byte of one must start a whole mark.
        if (p_ != end_ && Byte() == 0xEF) {
            if (end_ - p_ < 3 || Byte(1) != 0xBB || Byte(2) != 0xBF) return false;
            p_ += 3;
        }
        std::vector<json*> open;  // the containers being filled, outermost first
        json* slot = &out;        // where the next value goes
        for (;;) {
            SkipSpace();
            if (p_ == end_) return false;
            switch (*p_) {
                case '{':
                    if (open.size() >= JsonParser::MaxDepth) return false;
                    *slot = json::object();
                    ++p_;
                    SkipSpace();
                    if (p_ != end_ && *p_ == '}') {
                        ++p_;
                        break;
                    }
                    open.push_back(slot);
                    slot = Member(*slot);
                    if (!slot) return false;
                    continue;
                case '[':
                    if (open.size() >= JsonParser::MaxDepth) return false;
                    *slot = json::array();
                    ++p_;
                    SkipSpace();
                    if (p_ != end_ && *p_ == ']') {
                        ++p_;
                        break;
                    }
                    open.push_back(slot);
                    {
                        // Most arrays of the assets are vectors of 2 to 4 numbers: one allocation.
                        auto& items = slot->get_ref<json::array_t&>();
                        items.reserve(4);
                        slot = &items.emplace_back();
                    }
                    continue;
                case '"': {
                    std::string s;
                    if (!String(s)) return false;
                    *slot = std::move(s);
                    break;
                }
                case 't':
                    if (!Word("true")) return false;
                    *slot = true;
                    break;
                case 'f':
                    if (!Word("false")) return false;
                    *slot = false;
                    break;
                case 'n':
                    if (!Word("null")) return false;
                    *slot = nullptr;
                    break;
                default:
                    if (!Number(*slot)) return false;
                    break;
            }
            // A value is complete: go on in the innermost open container, closing each that
            // ends here; the text must end after the outermost value (a NUL byte ends it too).
            for (;;) {
                SkipSpace();
                if (open.empty()) return p_ == end_ || *p_ == '\0';
                if (p_ == end_) return false;
                json& container = *open.back();
                const char c = *p_++;
                if (c == ',') {
                    slot = container.is_object() ? Member(container)
                                                 : &container.get_ref<json::array_t&>().emplace_back();
                    if (!slot) return false;
                    break;
                }
                if (c != (container.is_object() ? '}' : ']')) return false;
                open.pop_back();
            }
        }
    }

private:
    unsigned Byte(ptrdiff_t ahead = 0) const { return static_cast<unsigned char>(p_[ahead]); }

    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool Word(const char* word) {
        for (; *word; ++word, ++p_)
            if (p_ == end_ || *p_ != *word) return false;
        return true;
    }

    /// Reads `"key":` and returns the member's slot; the last of two equal keys wins.
    json* Member(json& object) {
        SkipSpace();
        if (p_ == end_ || *p_ != '"') return nullptr;
        std::string key;
        if (!String(key)) return nullptr;
        SkipSpace();
        if (p_ == end_ || *p_ != ':') return nullptr;
        ++p_;
        auto& members = object.get_ref<json::object_t&>();
        const auto [member, added] = members.try_emplace(std::move(key));
        if (!added) member->second = json();  // an earlier equal key: this one replaces it
        return &member->second;
    }

    /// A string from its opening quote; fails on a control character, a bad escape, a lone
    /// surrogate or bytes that are not UTF-8.
    bool String(std::string& s) {
        ++p_;
        for (;;) {
            const char* run = p_;
            while (p_ != end_ && kPlainStringByte[Byte()]) ++p_;
            s.append(run, p_);
            if (p_ == end_) return false;
            if (*p_ == '"') {
                ++p_;
                return true;
            }
            if (*p_ == '\\') {
                if (!Escape(s)) return false;
                continue;
            }
            const int length = Utf8Length();
            if (length == 0) return false;
            s.append(p_, static_cast<size_t>(length));
            p_ += length;
        }
    }

    /// The length of the UTF-8 sequence at p_ (a byte of 0x80 or more), 0 when it is not one:
    /// no overlong forms, no surrogates, nothing past U+10FFFF.
    int Utf8Length() const {
        const unsigned b = Byte();
        const ptrdiff_t left = end_ - p_;
        auto within = [this, left](ptrdiff_t i, unsigned lo, unsigned hi) {
            return i < left && Byte(i) >= lo && Byte(i) <= hi;
        };
        if (b >= 0xC2 && b <= 0xDF) return within(1, 0x80, 0xBF) ? 2 : 0;
        if (b == 0xE0) return within(1, 0xA0, 0xBF) && within(2, 0x80, 0xBF) ? 3 : 0;
        if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF)
            return within(1, 0x80, 0xBF) && within(2, 0x80, 0xBF) ? 3 : 0;
        if (b == 0xED) return within(1, 0x80, 0x9F) && within(2, 0x80, 0xBF) ? 3 : 0;
        if (b == 0xF0) return within(1, 0x90, 0xBF) && within(2, 0x80, 0xBF) && within(3, 0x80, 0xBF) ? 4 : 0;
        if (b >= 0xF1 && b <= 0xF3)
            return within(1, 0x80, 0xBF) && within(2, 0x80, 0xBF) && within(3, 0x80, 0xBF) ? 4 : 0;
        if (b == 0xF4) return within(1, 0x80, 0x8F) && within(2, 0x80, 0xBF) && within(3, 0x80, 0xBF) ? 4 : 0;
        return 0;
    }

    /// Four hex digits after "\u", or -1.
    int Hex4() {
        if (end_ - p_ < 4) return -1;
        int value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *p_++;
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return -1;
            value = value * 16 + digit;
        }
        return value;
    }

    bool Escape(std::string& s) {
        ++p_;  // the backslash
        if (p_ == end_) return false;
        switch (*p_++) {
            case '"':
                s += '"';
                return true;
            case '\\':
                s += '\\';
                return true;
            case '/':
                s += '/';
                return true;
            case 'b':
                s += '\b';
                return true;
            case 'f':
                s += '\f';
                return true;
            case 'n':
                s += '\n';
                return true;
            case 'r':
                s += '\r';
                return true;
            case 't':
                s += '\t';
                return true;
            case 'u':
                break;
            default:
                return false;
        }
        int cp = Hex4();
        if (cp < 0) return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate must be followed by an escaped low one.
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            const int low = Hex4();
            if (low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return false;
        }
        AppendUtf8(s, static_cast<uint32_t>(cp));
        return true;
    }

    /// A number: unsigned when it is a whole number without sign, signed with one, floating when
    /// it has a fraction or an exponent or does not fit 64 bits; refused when no double holds it.
    bool Number(json& out) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_) return false;
        if (*p_ == '0') {
            ++p_;
        } else if (*p_ >= '1' && *p_ <= '9') {
            while (p_ != end_ && IsDigit(*p_)) ++p_;
        } else {
            return false;
        }
        bool whole = true;
        if (p_ != end_ && *p_ == '.') {
            whole = false;
            ++p_;
            if (p_ == end_ || !IsDigit(*p_)) return false;
            while (p_ != end_ && IsDigit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            whole = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !IsDigit(*p_)) return false;
            while (p_ != end_ && IsDigit(*p_)) ++p_;
        }
        if (whole) {
            uint64_t value = 0;
            bool fits = true;
            for (const char* d = start + (negative ? 1 : 0); d != p_; ++d) {
                const auto digit = static_cast<uint64_t>(*d - '0');
                if (value > (UINT64_MAX - digit) / 10) {
                    fits = false;
                    break;
                }
                value = value * 10 + digit;
            }
            constexpr uint64_t kMostNegative = uint64_t{1} << 63;  // the size of INT64_MIN
            if (fits && !negative) {
                out = static_cast<json::number_unsigned_t>(value);
                return true;
            }
            if (fits && value <= kMostNegative) {
                out = value == kMostNegative ? INT64_MIN : -static_cast<json::number_integer_t>(value);
                return true;
            }
        }
        double value = 0.0;
        if (!ToDouble(start, p_, value) || !std::isfinite(value)) return false;
        out = static_cast<json::number_float_t>(value);
        return true;
    }

    const char* p_;
    const char* end_;
};

}  // namespace

nlohmann::json JsonParser::Parse(std::string_view text) {
    json doc;
    if (!Reader(text.data(), text.data() + text.size()).Document(doc)) return json(json::value_t::discarded);
    return doc;
}

}  // namespace engine

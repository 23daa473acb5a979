#include "report/text_forms.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace stalvo {

namespace {

// Fields are short strings: no padding runs past their capacity.
constexpr int kShortStringCapacity = static_cast<int>(ShortText::kCapacity);

// The decimal text of an integer, "-" before a negative one, held in place.
class DecimalDigits {
  public:
    explicit DecimalDigits(long long value) {
        size_ = static_cast<std::size_t>(
            std::to_chars(buffer_, buffer_ + sizeof buffer_, value).ptr - buffer_);
    }
    std::string_view view() const { return {buffer_, size_}; }

  private:
    char buffer_[24];  // 19 digits and a sign
    std::size_t size_ = 0;
};

// The most decimals a real form writes; the value is only known to 18 significant digits,
// so further digits would all be zero.
constexpr int kMaxDecimals = 64;

std::string PadLeft(std::string text, int width) {
    const auto target = static_cast<std::size_t>(std::clamp(width, 0, kShortStringCapacity));
    if (text.size() < target) {
        text.insert(0, target - text.size(), ' ');
    }
    return text;
}

// The magnitude of `value` in units of 10^-decimals, as a decimal digit string without leading
// zeros ("0" for zero). The value is first taken to 18 significant digits; a remainder of half
// a unit or more then rounds up, so an exact half goes away from zero.
std::string RoundedUnits(double magnitude, int decimals) {
    if (magnitude == 0.0) {
        return "0";
    }
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // "d.ddddddddddddddddde±x": 18 digits, the first before the point.
    const auto e = text.find('e');
    std::string digits;
    digits.reserve(18);
    for (char c : text.substr(0, e)) {
        if (c != '.') {
            digits.push_back(c);
        }
    }
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                    exponent);

    // The digits are d0.d1d2… × 10^exponent; keep those down to the unit 10^-decimals.
    const int keep = exponent + 1 + decimals;
    if (keep < 0) {
        return "0";
    }
    std::string units;
    bool roundUp = false;
    if (keep >= static_cast<int>(digits.size())) {
        units = digits + std::string(static_cast<std::size_t>(keep) - digits.size(), '0');
    } else {
        units = digits.substr(0, static_cast<std::size_t>(keep));
        roundUp = digits[static_cast<std::size_t>(keep)] >= '5';
    }
    if (units.empty()) {
        units = "0";
    }
    if (roundUp) {
        std::size_t i = units.size();
        while (i > 0 && units[i - 1] == '9') {
            units[--i] = '0';
        }
        if (i == 0) {
            units.insert(0, 1, '1');
        } else {
            ++units[i - 1];
        }
    }
    const auto nonZero = units.find_first_not_of('0');
    return nonZero == std::string::npos ? "0" : units.substr(nonZero);
}

}  // namespace

std::string RepeatChar(std::uint8_t count, char c) {
    return std::string(count, c);
}

std::string LowerCaseLetters(const std::string& text) {
    std::string result = text;
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + 0x20);
        }
    }
    return result;
}

std::string TwoDigitText(int value) {
    ShortText text;
    AppendTwoDigit(text, value);
    return std::string(text.view());
}

std::string IntegerText(long long value, int width) {
    ShortText text;
    AppendInteger(text, value, width);
    return std::string(text.view());
}

std::string RealText(double value, int width, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    if (std::isnan(value)) {
        return PadLeft("Nan", width);
    }
    if (std::isinf(value)) {
        return PadLeft(value < 0 ? "-Inf" : "+Inf", width);
    }
    std::string units = RoundedUnits(std::fabs(value), decimals);
    const auto d = static_cast<std::size_t>(decimals);
    if (units.size() < d + 1) {
        units.insert(0, d + 1 - units.size(), '0');
    }
    std::string text = units.substr(0, units.size() - d);
    if (d > 0) {
        text += '.';
        text += units.substr(units.size() - d);
    }
    // A value that rounds to zero is written without a sign.
    if (value < 0 && units.find_first_not_of('0') != std::string::npos) {
        text.insert(0, 1, '-');
    }
    return PadLeft(std::move(text), width);
}

std::string FirstChars(const std::string& text, std::size_t n) {
    return text.substr(0, std::min(n, text.size()));
}

void AppendLowerCaseLetters(ShortText& text, std::string_view letters) {
    for (char c : letters) {
        text.Append(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c);
    }
}

void AppendTwoDigit(ShortText& text, int value) {
    const DecimalDigits digits(value);
    if (digits.view().size() == 1) {
        text.Append('0');
    }
    text.Append(digits.view());
}

void AppendInteger(ShortText& text, long long value, int width) {
    const DecimalDigits digits(value);
    const auto target = static_cast<std::size_t>(std::clamp(width, 0, kShortStringCapacity));
    if (digits.view().size() < target) {
        text.AppendRepeat(target - digits.view().size(), ' ');
    }
    text.Append(digits.view());
}

}  // namespace stalvo

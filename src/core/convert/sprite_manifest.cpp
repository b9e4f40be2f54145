/*
 * Turns a sprite manifest into JSON text and back, and moves header fields between PictureHeader
 * and ManifestPicture. Writing assembles the text by hand: ManifestText lays out the entry's own
 * keys and hands each picture to AddPictureLine, both appending to one JsonText buffer. Reading
 * runs from ReadManifest through ParseManifest, where nlohmann builds the value tree, to
 * ManifestReader, which checks it and fills the structs. Both directions share the table of
 * integer fields. An optional that is unset is left out of the text and stays unset on reading,
 * except the entry's transparent index, which is written as null.
 */
#include "convert/sprite_manifest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>
#include <utility>

#include "shared/binary_file.h"
#include "shared/hex_text.h"
#include "shared/latin1_text.h"
#include "shared/little_endian.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"

namespace quilmark {

namespace {

using Json = nlohmann::json;
namespace key = manifest_key;

// A manifest itself needs three levels, the root object, the picture array and a picture object,
// so this leaves room and still stops deeply nested input during parsing.
constexpr int kMaxNesting = 8;
constexpr int kPaletteColoursPerLine = 8;

// The member pointer lets one table serve both directions: AddPictureLine reads a field through it
// and ManifestReader::Picture stores through it. Maximum must not be negative, because Integer
// compares it as an unsigned value.
struct IntegerField {
    const char* Key;
    std::optional<std::int64_t> ManifestPicture::*Member;
    std::int64_t Minimum;
    std::int64_t Maximum;
    const char* Meaning;  // why the range is what it is
};

// Holding parsed values to these limits is what makes the narrowing casts in HeaderOf lossless.
constexpr std::int64_t kInt16Min = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t kInt16Max = std::numeric_limits<std::int16_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// The integer fields of a picture, in the order they are written.
const IntegerField kIntegerFields[] = {
    {key::kNumber, &ManifestPicture::Number, 1, kMaxPictureCount, "the picture numbers"},
    {key::kRows, &ManifestPicture::Rows, kInt16Min, kInt16Max, "the format's 16-bit field"},
    {key::kCols, &ManifestPicture::Cols, kInt16Min, kInt16Max, "the format's 16-bit field"},
    {key::kColStart, &ManifestPicture::ColStart, kInt32Min, kInt32Max, "the format's 32-bit field"},
    {key::kRowStart, &ManifestPicture::RowStart, kInt32Min, kInt32Max, "the format's 32-bit field"},
    {key::kColEnd, &ManifestPicture::ColEnd, kInt32Min, kInt32Max, "the format's 32-bit field"},
    {key::kRowEnd, &ManifestPicture::RowEnd, kInt32Min, kInt32Max, "the format's 32-bit field"},
    {key::kSecondOffset, &ManifestPicture::SecondOffset, kInt32Min, kInt32Max, "the format's 32-bit field"},
};

// Compares the text of the names, not their addresses. A name outside the table is a mistake in
// the calling code and not in a manifest, hence logic_error instead of QuilmarkError.
const IntegerField& FieldOf(const char* name) {
    for (const IntegerField& field : kIntegerFields) {
        if (std::string_view(field.Key) == name) return field;
    }
    throw std::logic_error(name);
}

// Compares with what JudgementName gives, the same function the writer uses, so the two spellings
// cannot drift apart. Any other text gives nullopt, which the reader turns into an error.
std::optional<PictureJudgement> StateFromName(const std::string& name) {
    for (PictureJudgement state : {PictureJudgement::Ok, PictureJudgement::Empty, PictureJudgement::FormatErrors}) {
        if (name == JudgementName(state)) return state;
    }
    return std::nullopt;
}

// Manifest text, appended piece by piece: keys are plain ASCII and numbers need no JSON value,
// so only strings that need escaping go through the JSON library.
class JsonText {
public:
    // Hands out the buffer itself so that callers can put braces, commas and line breaks between
    // the pieces.
    std::string& Text() { return text_; }

    // Does no escaping, so a name with a quote or backslash would break the JSON.
    void Key(const char* name) {
        text_ += '"';
        text_ += name;
        text_ += "\": ";
    }

    void Integer(std::int64_t value) {
        // The longest 64-bit value, -9223372036854775808, takes 20 characters, so to_chars cannot
        // run out of room and its error code needs no check.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        text_.append(digits, end);
    }

    void String(std::string_view value) {
        // Bytes of 0x80 and up fail this test whether char is signed (they are negative, below
        // 0x20) or unsigned (they are above 0x7E), so non-ASCII text takes the slower path on
        // every platform.
        const bool plain = std::all_of(value.begin(), value.end(),
                                       [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
        if (!plain) {
            // dump adds the quotes as well as the escapes. It throws on text that is not valid
            // UTF-8, so callers must pass UTF-8.
            text_ += Json(std::string(value)).dump();
            return;
        }
        text_ += '"';
        text_ += value;
        text_ += '"';
    }

    void HexString(std::span<const std::uint8_t> bytes) {
        text_ += '"';
        AppendHex(text_, bytes);
        text_ += '"';
    }

    // "#RRGGBB" in quotes, the digits as ColourDigits gives them.
    void Colour(ColourValue colour) {
        const std::uint8_t parts[] = {static_cast<std::uint8_t>(RedOf(colour)), static_cast<std::uint8_t>(GreenOf(colour)),
                                      static_cast<std::uint8_t>(BlueOf(colour))};
        text_ += "\"#";
        AppendHex(text_, parts, true);
        text_ += '"';
    }

private:
    std::string text_;
};

// "key": value pairs on one line, in the order given.
void AddPictureLine(JsonText& json, const ManifestPicture& picture) {
    std::string& text = json.Text();
    bool first = true;
    // This lambda shares its name with the namespace alias. key::kFile still finds the alias,
    // because lookup before :: ignores variables.
    const auto key = [&](const char* name) {
        // The first pair opens the object and later ones are preceded by a comma, so no caller
        // needs to know which fields are set. If none is, the last line of the function writes
        // both braces.
        text += first ? "{" : ", ";
        first = false;
        json.Key(name);
    };
    const auto addInteger = [&](const char* name) {
        // Zero is a value like any other here: the test is whether the optional is set, so a field
        // holding 0 is still written.
        if (const auto& value = picture.*FieldOf(name).Member) {
            key(name);
            json.Integer(*value);
        }
    };
    addInteger(key::kNumber);
    if (picture.File) {
        key(key::kFile);
        json.String(*picture.File);
    }
    if (picture.State) {
        key(key::kState);
        json.String(JudgementName(*picture.State));
    }
    for (const char* name : {key::kRows, key::kCols, key::kColStart, key::kRowStart, key::kColEnd, key::kRowEnd}) {
        addInteger(name);
    }
    if (picture.Unused) {
        key(key::kUnused);
        json.HexString(*picture.Unused);
    }
    addInteger(key::kSecondOffset);
    if (picture.TransparentIndex) {
        key(key::kTransparentIndex);
        json.Integer(*picture.TransparentIndex);
    }
    if (picture.Codes) {
        key(key::kCodes);
        json.HexString(*picture.Codes);
    }
    text += first ? "{}" : "}";
}

// Reading: every failure names the manifest, and the picture where there is one.
class ManifestReader {
public:
    explicit ManifestReader(const std::string& path) : shownPath_(ShownName(path)) {}

    // Walks the keys that are present, so an unknown one is caught. nlohmann's default object
    // holds one value per key, sorted by name, so the file's key order has no effect, and of
    // several faults the one under the alphabetically first key is reported.
    SpriteManifest Read(const Json& root) {
        if (!root.is_object()) Fail("", "must hold one JSON object, not " + TypeName(root));
        SpriteManifest manifest;
        for (const auto& [name, value] : root.items()) {
            if (name == key::kName) {
                manifest.Name = String(value, name);
            } else if (name == key::kTag) {
                manifest.Tag = Tag(value);
            } else if (name == key::kPaletteSource) {
                manifest.PaletteSource = String(value, name);
            } else if (name == key::kPalette) {
                manifest.Colours = Colours(value);
            } else if (name == key::kTransparentIndex) {
                // null means that the entry has no transparent index, just as ManifestText writes
                // it. Within a picture null is refused, since there the key is simply left out.
                if (!value.is_null()) manifest.TransparentIndex = Index(value, name);
            } else if (name == key::kPictures) {
                manifest.Pictures = Pictures(value);
            } else {
                Unknown(name);
            }
        }
        // The picture list is the one key that must be there; without the others the manifest
        // keeps its defaults, such as an empty Name.
        if (!root.contains(key::kPictures)) Fail("", "has no \"" + std::string(key::kPictures) + "\"");
        return manifest;
    }

private:
    // With a place the message reads "<path>: picture 3: <problem>", without one "<path>:
    // <problem>".
    [[noreturn]] void Fail(const std::string& where, const std::string& problem) const {
        throw QuilmarkError(shownPath_ + ": " + (where.empty() ? "" : where + ": ") + problem);
    }
    [[noreturn]] void Unknown(const std::string& name) const {
        Fail(where_, "has the key " + Json(name).dump() + ", which a manifest does not have");
    }
    static std::string TypeName(const Json& value) {
        // nlohmann calls integers and floating-point values alike "number", which would not
        // explain why an integer was refused. 3.0 and 1e3 count as fractions too, since they are
        // parsed as floating point.
        if (value.is_number_float()) return "a fraction";
        const std::string name = value.type_name();
        return (name == "array" || name == "object") ? "an " + name : name == "null" ? "null" : "a " + name;
    }
    [[noreturn]] void WrongType(const std::string& name, const Json& value, const std::string& wanted) const {
        Fail(where_, "\"" + name + "\" must be " + wanted + ", not " + TypeName(value));
    }

    std::string String(const Json& value, const std::string& name) const {
        if (!value.is_string()) WrongType(name, value, "a string");
        return value.get<std::string>();
    }

    std::int64_t Integer(const Json& value, const std::string& name, std::int64_t minimum, std::int64_t maximum,
                         const std::string& meaning) const {
        if (!value.is_number_integer()) WrongType(name, value, "an integer");
        const std::string range = "from " + std::to_string(minimum) + " to " + std::to_string(maximum);
        // Must come before the conversion to a signed value: 18446744073709551615 would turn into
        // -1 there and pass as a valid 32-bit field. nlohmann stores non-negative integers from
        // the text as unsigned, so that case arrives here.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(maximum)) {
            Fail(where_, "\"" + name + "\" is " + value.dump() + ", beyond " + meaning + " (" + range + ")");
        }
        const std::int64_t number = value.get<std::int64_t>();
        if (number < minimum || number > maximum) {
            Fail(where_, "\"" + name + "\" is " + std::to_string(number) + ", beyond " + meaning + " (" + range + ")");
        }
        return number;
    }

    std::uint8_t Index(const Json& value, const std::string& name) const {
        // The range 0 to 255 keeps the cast from losing anything.
        return static_cast<std::uint8_t>(Integer(value, name, 0, 255, "the palette's indices"));
    }

    // Checks the digits but not the number of bytes; a caller that needs a fixed length tests it
    // on the result.
    std::vector<std::uint8_t> Hex(const Json& value, const std::string& name, const std::string& wanted) const {
        const std::optional<std::vector<std::uint8_t>> bytes = BytesFromHex(String(value, name));
        if (!bytes) Fail(where_, "\"" + name + "\" must be " + wanted);
        return *bytes;
    }

    std::array<std::uint8_t, 4> Tag(const Json& value) const {
        const std::optional<std::string> latin1 = Utf8ToLatin1(String(value, key::kTag));
        // The length is taken after the conversion, so an accented letter that fills two bytes in
        // UTF-8 counts as one character. A character outside Latin-1 gives no string at all and
        // fails the same test.
        if (!latin1 || latin1->size() != 4) Fail("", "\"" + std::string(key::kTag) + "\" must be four Latin-1 characters");
        return {static_cast<std::uint8_t>((*latin1)[0]), static_cast<std::uint8_t>((*latin1)[1]),
                static_cast<std::uint8_t>((*latin1)[2]), static_cast<std::uint8_t>((*latin1)[3])};
    }

    Palette Colours(const Json& value) const {
        const std::string name = key::kPalette;
        if (!value.is_array()) WrongType(name, value, "an array of 256 colours");
        if (value.size() != 256) Fail("", "\"" + name + "\" must hold 256 colours, not " + std::to_string(value.size()));
        Palette colours{};
        for (std::size_t i = 0; i < colours.size(); ++i) {
            // A value that is not a string becomes an empty one, fails the length test below and
            // gets the same message as a malformed colour.
            const std::string text = value[i].is_string() ? value[i].get<std::string>() : std::string();
            const std::optional<ColourValue> colour =
                text.size() == 7 && text[0] == '#' ? ColourFromDigits(std::string_view(text).substr(1)) : std::nullopt;
            // Colours are numbered from 0, like palette indices, whereas pictures are numbered
            // from 1.
            if (!colour) Fail("", "colour " + std::to_string(i) + " of \"" + name + "\" must be \"#RRGGBB\"");
            colours[i] = *colour;
        }
        return colours;
    }

    std::vector<ManifestPicture> Pictures(const Json& value) {
        const std::string name = key::kPictures;
        if (!value.is_array()) WrongType(name, value, "an array");
        if (value.empty()) Fail("", "\"" + name + "\" is empty; an entry has 1 to " + std::to_string(kMaxPictureCount) + " pictures");
        if (value.size() > static_cast<std::size_t>(kMaxPictureCount)) {
            Fail("", "\"" + name + "\" has " + std::to_string(value.size()) + " pictures, more than the " +
                         std::to_string(kMaxPictureCount) + " an entry may have");
        }
        std::vector<ManifestPicture> pictures;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Set before the picture is read, so that the failures inside Picture can name it.
            // This is the position in the list, not the picture's "number" field.
            where_ = "picture " + std::to_string(i + 1);
            pictures.push_back(Picture(value[i]));
        }
        // Keys sorted after "pictures", such as "tag", are read next; without this their type
        // errors would be blamed on the last picture.
        where_.clear();
        return pictures;
    }

    // Checks each field by itself. Whether the fields fit together, or the header is whole, is not
    // examined, so a caller has to test HasWholeHeader before using HeaderOf.
    ManifestPicture Picture(const Json& value) const {
        ManifestPicture picture;
        if (value.is_string()) {  // just the file's name
            picture.File = value.get<std::string>();
            if (picture.File->empty()) Fail(where_, "is an empty file name");
            return picture;
        }
        if (!value.is_object()) Fail(where_, "must be an object or a file name, not " + TypeName(value));
        for (const auto& [name, field] : value.items()) {
            bool integer = false;
            for (const IntegerField& known : kIntegerFields) {
                if (name != known.Key) continue;
                picture.*known.Member = Integer(field, name, known.Minimum, known.Maximum, known.Meaning);
                integer = true;
            }
            // The integer table has already dealt with this key; going on would reach Unknown and
            // refuse it.
            if (integer) continue;
            if (name == key::kFile) {
                picture.File = String(field, name);
                if (picture.File->empty()) Fail(where_, "\"" + name + "\" is empty");
            } else if (name == key::kState) {
                picture.State = StateFromName(String(field, name));
                if (!picture.State) Fail(where_, "\"" + name + "\" must be \"ok\", \"empty\" or \"format-errors\"");
            } else if (name == key::kUnused) {
                const std::vector<std::uint8_t> bytes = Hex(field, name, "four bytes in hexadecimal, such as \"00000000\"");
                // Hex accepts any number of whole bytes, so "0000" gets this far as two bytes and
                // is refused here.
                if (bytes.size() != 4) Fail(where_, "\"" + name + "\" must be four bytes in hexadecimal, such as \"00000000\"");
                picture.Unused = {bytes[0], bytes[1], bytes[2], bytes[3]};
            } else if (name == key::kTransparentIndex) {
                picture.TransparentIndex = Index(field, name);
            } else if (name == key::kCodes) {
                picture.Codes = Hex(field, name, "bytes in hexadecimal");
            } else {
                Unknown(name);
            }
        }
        return picture;
    }

    const std::string shownPath_;
    // The picture being read, such as "picture 3", or empty while the entry's own keys are read.
    std::string where_;
};

// nlohmann's messages start with "[json.exception.parse_error.101] ".
std::string WithoutExceptionId(const std::string& message) {
    // Cuts only when the message starts with the prefix, so a "] " further on in some other
    // message does no harm. "[json.exception.parse_error.101] parse error" becomes "parse error".
    const auto end = message.find("] ");
    return message.rfind("[json.exception.", 0) == 0 && end != std::string::npos ? message.substr(end + 2) : message;
}

}  // namespace

// Leaves the number, file, state, transparent index and codes as they were.
void SetPictureFields(ManifestPicture& picture, const PictureHeader& header, std::int32_t secondOffset) {
    picture.Rows = header.Rows;
    picture.Cols = header.Cols;
    picture.ColStart = header.ColStart;
    picture.RowStart = header.RowStart;
    picture.ColEnd = header.ColEnd;
    picture.RowEnd = header.RowEnd;
    std::array<std::uint8_t, 4> unused{};
    // Stored in little-endian order, so the value 1 shows in the manifest as "01000000", the bytes
    // as they stand in the file.
    WriteInt32LE(unused.data(), header.Unused);
    picture.Unused = unused;
    picture.SecondOffset = secondOffset;
}

std::int32_t UnusedOf(const ManifestPicture& picture) {
    return picture.Unused ? ReadInt32LE(picture.Unused->data()) : 0;
}

// Dereferences the six optionals unchecked, which is undefined behaviour if one is unset. The
// casts lose nothing for values that came through ManifestReader; values set elsewhere must fit
// the header's types themselves.
PictureHeader HeaderOf(const ManifestPicture& picture) {
    PictureHeader header;
    header.Rows = static_cast<std::int16_t>(*picture.Rows);
    header.Cols = static_cast<std::int16_t>(*picture.Cols);
    header.ColStart = static_cast<std::int32_t>(*picture.ColStart);
    header.RowStart = static_cast<std::int32_t>(*picture.RowStart);
    header.ColEnd = static_cast<std::int32_t>(*picture.ColEnd);
    header.RowEnd = static_cast<std::int32_t>(*picture.RowEnd);
    header.Unused = UnusedOf(picture);
    return header;
}

std::string ManifestText(const SpriteManifest& manifest) {
    JsonText json;
    std::string& text = json.Text();
    // A rough guess that saves reallocations: the palette takes some 11 characters a colour, about
    // 2,800 in all. Longer text just makes the string grow.
    text.reserve(4096 + manifest.Pictures.size() * 200);
    bool first = true;
    const auto member = [&](const char* name) {
        // The name is written unconditionally and comes first, so the opening brace is in place
        // whatever else is set.
        text += first ? "{\n  " : ",\n  ";
        first = false;
        json.Key(name);
    };
    member(key::kName);
    json.String(manifest.Name);
    if (manifest.Tag) {
        member(key::kTag);
        json.String(Latin1ToUtf8(std::string(manifest.Tag->begin(), manifest.Tag->end())));
    }
    if (manifest.PaletteSource) {
        member(key::kPaletteSource);
        json.String(*manifest.PaletteSource);
    }
    if (manifest.Colours) {
        member(key::kPalette);
        text += '[';
        for (std::size_t i = 0; i < manifest.Colours->size(); ++i) {
            // Breaks the line before colours 0, 8, 16 and so on.
            text += i % kPaletteColoursPerLine == 0 ? "\n    " : " ";
            json.Colour((*manifest.Colours)[i]);
            // JSON allows no comma after the last element.
            if (i + 1 < manifest.Colours->size()) text += ',';
        }
        text += "\n  ]";
    }
    member(key::kTransparentIndex);
    if (manifest.TransparentIndex) {
        json.Integer(*manifest.TransparentIndex);
    } else {
        text += "null";
    }
    member(key::kPictures);
    text += '[';
    for (std::size_t i = 0; i < manifest.Pictures.size(); ++i) {
        text += "\n    ";
        AddPictureLine(json, manifest.Pictures[i]);
        if (i + 1 < manifest.Pictures.size()) text += ',';
    }
    text += "\n  ]\n}\n";
    // text is a reference to the buffer inside json, so a plain return would copy it. Moving takes
    // the buffer over, which is fine as json ends here.
    return std::move(text);
}

SpriteManifest ParseManifest(const std::string& text, const std::string& manifestPath) {
    // nlohmann calls this while it parses, so text that nests too deep is dropped before the whole
    // tree is built. The QuilmarkError passes the catch below, which takes only the library's own
    // exceptions. Returning true keeps the value.
    const Json::parser_callback_t limitNesting = [&](int depth, Json::parse_event_t, Json&) {
        if (depth > kMaxNesting) {
            throw QuilmarkError(ShownName(manifestPath) + ": is no manifest: its values nest more than " +
                                std::to_string(kMaxNesting) + " deep");
        }
        return true;
    };
    Json root;
    try {
        root = Json::parse(text, limitNesting);
    } catch (const Json::exception& error) {
        // Syntax errors, and numbers that no integer or double can hold.
        throw QuilmarkError(ShownName(manifestPath) + ": is not valid JSON: " +
                            ShownName(WithoutExceptionId(error.what())));
    }
    return ManifestReader(manifestPath).Read(root);
}

SpriteManifest ReadManifest(const std::string& manifestPath) {
    const InputFile file(manifestPath);
    // Checked before reading, so an oversized file is not loaded into memory. The limit also keeps
    // the cast to size_t below from truncating. The shift by 20 turns bytes into MiB, here 64.
    if (file.Size() > kMaxManifestBytes) {
        throw QuilmarkError(ShownName(manifestPath) + ": is larger than the " + std::to_string(kMaxManifestBytes >> 20) +
                            " MiB a manifest may have");
    }
    const std::vector<std::uint8_t> bytes = file.ReadRange(0, static_cast<std::size_t>(file.Size()));
    return ParseManifest(std::string(bytes.begin(), bytes.end()), manifestPath);
}

}  // namespace quilmark

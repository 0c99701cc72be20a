// Text in any script: one character of every Unicode block on a label, through every output the
// program makes; a character no installed font has is the missing-glyph box and one warning.
#include "support/cups.h"
#include "support/eseguibile.h"
#include "support/pdf.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <set>
#include <utility>
#include <vector>

namespace {

struct blocco {
    char32_t inizio;    // the block's first code point
    char32_t carattere; // its first assigned character that is not a control, a space or a
                        // separator (a format character only where the block has nothing else)
    bool non_si_vede;   // Default_Ignorable_Code_Point or a format character: nothing to draw
};

// From Unicode 14.0's Blocks.txt and character properties (Perl 5.36's unicore).
constexpr blocco blocchi[] = {
    {0x0000, 0x0021, false}, // Basic Latin
    {0x0080, 0x00A1, false}, // Latin-1 Supplement
    {0x0100, 0x0100, false}, // Latin Extended-A
    {0x0180, 0x0180, false}, // Latin Extended-B
    {0x0250, 0x0250, false}, // IPA Extensions
    {0x02B0, 0x02B0, false}, // Spacing Modifier Letters
    {0x0300, 0x0300, false}, // Combining Diacritical Marks
    {0x0370, 0x0370, false}, // Greek and Coptic
    {0x0400, 0x0400, false}, // Cyrillic
    {0x0500, 0x0500, false}, // Cyrillic Supplement
    {0x0530, 0x0531, false}, // Armenian
    {0x0590, 0x0591, false}, // Hebrew
    {0x0600, 0x0606, false}, // Arabic
    {0x0700, 0x0700, false}, // Syriac
    {0x0750, 0x0750, false}, // Arabic Supplement
    {0x0780, 0x0780, false}, // Thaana
    {0x07C0, 0x07C0, false}, // NKo
    {0x0800, 0x0800, false}, // Samaritan
    {0x0840, 0x0840, false}, // Mandaic
    {0x0860, 0x0860, false}, // Syriac Supplement
    {0x0870, 0x0870, false}, // Arabic Extended-B
    {0x08A0, 0x08A0, false}, // Arabic Extended-A
    {0x0900, 0x0900, false}, // Devanagari
    {0x0980, 0x0980, false}, // Bengali
    {0x0A00, 0x0A01, false}, // Gurmukhi
    {0x0A80, 0x0A81, false}, // Gujarati
    {0x0B00, 0x0B01, false}, // Oriya
    {0x0B80, 0x0B82, false}, // Tamil
    {0x0C00, 0x0C00, false}, // Telugu
    {0x0C80, 0x0C80, false}, // Kannada
    {0x0D00, 0x0D00, false}, // Malayalam
    {0x0D80, 0x0D81, false}, // Sinhala
    {0x0E00, 0x0E01, false}, // Thai
    {0x0E80, 0x0E81, false}, // Lao
    {0x0F00, 0x0F00, false}, // Tibetan
    {0x1000, 0x1000, false}, // Myanmar
    {0x10A0, 0x10A0, false}, // Georgian
    {0x1100, 0x1100, false}, // Hangul Jamo
    {0x1200, 0x1200, false}, // Ethiopic
    {0x1380, 0x1380, false}, // Ethiopic Supplement
    {0x13A0, 0x13A0, false}, // Cherokee
    {0x1400, 0x1400, false}, // Unified Canadian Aboriginal Syllabics
    {0x1680, 0x1681, false}, // Ogham
    {0x16A0, 0x16A0, false}, // Runic
    {0x1700, 0x1700, false}, // Tagalog
    {0x1720, 0x1720, false}, // Hanunoo
    {0x1740, 0x1740, false}, // Buhid
    {0x1760, 0x1760, false}, // Tagbanwa
    {0x1780, 0x1780, false}, // Khmer
    {0x1800, 0x1800, false}, // Mongolian
    {0x18B0, 0x18B0, false}, // Unified Canadian Aboriginal Syllabics Extended
    {0x1900, 0x1900, false}, // Limbu
    {0x1950, 0x1950, false}, // Tai Le
    {0x1980, 0x1980, false}, // New Tai Lue
    {0x19E0, 0x19E0, false}, // Khmer Symbols
    {0x1A00, 0x1A00, false}, // Buginese
    {0x1A20, 0x1A20, false}, // Tai Tham
    {0x1AB0, 0x1AB0, false}, // Combining Diacritical Marks Extended
    {0x1B00, 0x1B00, false}, // Balinese
    {0x1B80, 0x1B80, false}, // Sundanese
    {0x1BC0, 0x1BC0, false}, // Batak
    {0x1C00, 0x1C00, false}, // Lepcha
    {0x1C50, 0x1C50, false}, // Ol Chiki
    {0x1C80, 0x1C80, false}, // Cyrillic Extended-C
    {0x1C90, 0x1C90, false}, // Georgian Extended
    {0x1CC0, 0x1CC0, false}, // Sundanese Supplement
    {0x1CD0, 0x1CD0, false}, // Vedic Extensions
    {0x1D00, 0x1D00, false}, // Phonetic Extensions
    {0x1D80, 0x1D80, false}, // Phonetic Extensions Supplement
    {0x1DC0, 0x1DC0, false}, // Combining Diacritical Marks Supplement
    {0x1E00, 0x1E00, false}, // Latin Extended Additional
    {0x1F00, 0x1F00, false}, // Greek Extended
    {0x2000, 0x2010, false}, // General Punctuation
    {0x2070, 0x2070, false}, // Superscripts and Subscripts
    {0x20A0, 0x20A0, false}, // Currency Symbols
    {0x20D0, 0x20D0, false}, // Combining Diacritical Marks for Symbols
    {0x2100, 0x2100, false}, // Letterlike Symbols
    {0x2150, 0x2150, false}, // Number Forms
    {0x2190, 0x2190, false}, // Arrows
    {0x2200, 0x2200, false}, // Mathematical Operators
    {0x2300, 0x2300, false}, // Miscellaneous Technical
    {0x2400, 0x2400, false}, // Control Pictures
    {0x2440, 0x2440, false}, // Optical Character Recognition
    {0x2460, 0x2460, false}, // Enclosed Alphanumerics
    {0x2500, 0x2500, false}, // Box Drawing
    {0x2580, 0x2580, false}, // Block Elements
    {0x25A0, 0x25A0, false}, // Geometric Shapes
    {0x2600, 0x2600, false}, // Miscellaneous Symbols
    {0x2700, 0x2700, false}, // Dingbats
    {0x27C0, 0x27C0, false}, // Miscellaneous Mathematical Symbols-A
    {0x27F0, 0x27F0, false}, // Supplemental Arrows-A
    {0x2800, 0x2800, false}, // Braille Patterns
    {0x2900, 0x2900, false}, // Supplemental Arrows-B
    {0x2980, 0x2980, false}, // Miscellaneous Mathematical Symbols-B
    {0x2A00, 0x2A00, false}, // Supplemental Mathematical Operators
    {0x2B00, 0x2B00, false}, // Miscellaneous Symbols and Arrows
    {0x2C00, 0x2C00, false}, // Glagolitic
    {0x2C60, 0x2C60, false}, // Latin Extended-C
    {0x2C80, 0x2C80, false}, // Coptic
    {0x2D00, 0x2D00, false}, // Georgian Supplement
    {0x2D30, 0x2D30, false}, // Tifinagh
    {0x2D80, 0x2D80, false}, // Ethiopic Extended
    {0x2DE0, 0x2DE0, false}, // Cyrillic Extended-A
    {0x2E00, 0x2E00, false}, // Supplemental Punctuation
    {0x2E80, 0x2E80, false}, // CJK Radicals Supplement
    {0x2F00, 0x2F00, false}, // Kangxi Radicals
    {0x2FF0, 0x2FF0, false}, // Ideographic Description Characters
    {0x3000, 0x3001, false}, // CJK Symbols and Punctuation
    {0x3040, 0x3041, false}, // Hiragana
    {0x30A0, 0x30A0, false}, // Katakana
    {0x3100, 0x3105, false}, // Bopomofo
    {0x3130, 0x3131, false}, // Hangul Compatibility Jamo
    {0x3190, 0x3190, false}, // Kanbun
    {0x31A0, 0x31A0, false}, // Bopomofo Extended
    {0x31C0, 0x31C0, false}, // CJK Strokes
    {0x31F0, 0x31F0, false}, // Katakana Phonetic Extensions
    {0x3200, 0x3200, false}, // Enclosed CJK Letters and Months
    {0x3300, 0x3300, false}, // CJK Compatibility
    {0x3400, 0x3400, false}, // CJK Unified Ideographs Extension A
    {0x4DC0, 0x4DC0, false}, // Yijing Hexagram Symbols
    {0x4E00, 0x4E00, false}, // CJK Unified Ideographs
    {0xA000, 0xA000, false}, // Yi Syllables
    {0xA490, 0xA490, false}, // Yi Radicals
    {0xA4D0, 0xA4D0, false}, // Lisu
    {0xA500, 0xA500, false}, // Vai
    {0xA640, 0xA640, false}, // Cyrillic Extended-B
    {0xA6A0, 0xA6A0, false}, // Bamum
    {0xA700, 0xA700, false}, // Modifier Tone Letters
    {0xA720, 0xA720, false}, // Latin Extended-D
    {0xA800, 0xA800, false}, // Syloti Nagri
    {0xA830, 0xA830, false}, // Common Indic Number Forms
    {0xA840, 0xA840, false}, // Phags-pa
    {0xA880, 0xA880, false}, // Saurashtra
    {0xA8E0, 0xA8E0, false}, // Devanagari Extended
    {0xA900, 0xA900, false}, // Kayah Li
    {0xA930, 0xA930, false}, // Rejang
    {0xA960, 0xA960, false}, // Hangul Jamo Extended-A
    {0xA980, 0xA980, false}, // Javanese
    {0xA9E0, 0xA9E0, false}, // Myanmar Extended-B
    {0xAA00, 0xAA00, false}, // Cham
    {0xAA60, 0xAA60, false}, // Myanmar Extended-A
    {0xAA80, 0xAA80, false}, // Tai Viet
    {0xAAE0, 0xAAE0, false}, // Meetei Mayek Extensions
    {0xAB00, 0xAB01, false}, // Ethiopic Extended-A
    {0xAB30, 0xAB30, false}, // Latin Extended-E
    {0xAB70, 0xAB70, false}, // Cherokee Supplement
    {0xABC0, 0xABC0, false}, // Meetei Mayek
    {0xAC00, 0xAC00, false}, // Hangul Syllables
    {0xD7B0, 0xD7B0, false}, // Hangul Jamo Extended-B
    // D800 High Surrogates: a surrogate, not a character
    // DB80 High Private Use Surrogates: a surrogate, not a character
    // DC00 Low Surrogates: a surrogate, not a character
    {0xE000, 0xE000, false},     // Private Use Area
    {0xF900, 0xF900, false},     // CJK Compatibility Ideographs
    {0xFB00, 0xFB00, false},     // Alphabetic Presentation Forms
    {0xFB50, 0xFB50, false},     // Arabic Presentation Forms-A
    {0xFE00, 0xFE00, true},      // Variation Selectors
    {0xFE10, 0xFE10, false},     // Vertical Forms
    {0xFE20, 0xFE20, false},     // Combining Half Marks
    {0xFE30, 0xFE30, false},     // CJK Compatibility Forms
    {0xFE50, 0xFE50, false},     // Small Form Variants
    {0xFE70, 0xFE70, false},     // Arabic Presentation Forms-B
    {0xFF00, 0xFF01, false},     // Halfwidth and Fullwidth Forms
    {0xFFF0, 0xFFFC, false},     // Specials
    {0x10000, 0x10000, false},   // Linear B Syllabary
    {0x10080, 0x10080, false},   // Linear B Ideograms
    {0x10100, 0x10100, false},   // Aegean Numbers
    {0x10140, 0x10140, false},   // Ancient Greek Numbers
    {0x10190, 0x10190, false},   // Ancient Symbols
    {0x101D0, 0x101D0, false},   // Phaistos Disc
    {0x10280, 0x10280, false},   // Lycian
    {0x102A0, 0x102A0, false},   // Carian
    {0x102E0, 0x102E0, false},   // Coptic Epact Numbers
    {0x10300, 0x10300, false},   // Old Italic
    {0x10330, 0x10330, false},   // Gothic
    {0x10350, 0x10350, false},   // Old Permic
    {0x10380, 0x10380, false},   // Ugaritic
    {0x103A0, 0x103A0, false},   // Old Persian
    {0x10400, 0x10400, false},   // Deseret
    {0x10450, 0x10450, false},   // Shavian
    {0x10480, 0x10480, false},   // Osmanya
    {0x104B0, 0x104B0, false},   // Osage
    {0x10500, 0x10500, false},   // Elbasan
    {0x10530, 0x10530, false},   // Caucasian Albanian
    {0x10570, 0x10570, false},   // Vithkuqi
    {0x10600, 0x10600, false},   // Linear A
    {0x10780, 0x10780, false},   // Latin Extended-F
    {0x10800, 0x10800, false},   // Cypriot Syllabary
    {0x10840, 0x10840, false},   // Imperial Aramaic
    {0x10860, 0x10860, false},   // Palmyrene
    {0x10880, 0x10880, false},   // Nabataean
    {0x108E0, 0x108E0, false},   // Hatran
    {0x10900, 0x10900, false},   // Phoenician
    {0x10920, 0x10920, false},   // Lydian
    {0x10980, 0x10980, false},   // Meroitic Hieroglyphs
    {0x109A0, 0x109A0, false},   // Meroitic Cursive
    {0x10A00, 0x10A00, false},   // Kharoshthi
    {0x10A60, 0x10A60, false},   // Old South Arabian
    {0x10A80, 0x10A80, false},   // Old North Arabian
    {0x10AC0, 0x10AC0, false},   // Manichaean
    {0x10B00, 0x10B00, false},   // Avestan
    {0x10B40, 0x10B40, false},   // Inscriptional Parthian
    {0x10B60, 0x10B60, false},   // Inscriptional Pahlavi
    {0x10B80, 0x10B80, false},   // Psalter Pahlavi
    {0x10C00, 0x10C00, false},   // Old Turkic
    {0x10C80, 0x10C80, false},   // Old Hungarian
    {0x10D00, 0x10D00, false},   // Hanifi Rohingya
    {0x10E60, 0x10E60, false},   // Rumi Numeral Symbols
    {0x10E80, 0x10E80, false},   // Yezidi
    {0x10F00, 0x10F00, false},   // Old Sogdian
    {0x10F30, 0x10F30, false},   // Sogdian
    {0x10F70, 0x10F70, false},   // Old Uyghur
    {0x10FB0, 0x10FB0, false},   // Chorasmian
    {0x10FE0, 0x10FE0, false},   // Elymaic
    {0x11000, 0x11000, false},   // Brahmi
    {0x11080, 0x11080, false},   // Kaithi
    {0x110D0, 0x110D0, false},   // Sora Sompeng
    {0x11100, 0x11100, false},   // Chakma
    {0x11150, 0x11150, false},   // Mahajani
    {0x11180, 0x11180, false},   // Sharada
    {0x111E0, 0x111E1, false},   // Sinhala Archaic Numbers
    {0x11200, 0x11200, false},   // Khojki
    {0x11280, 0x11280, false},   // Multani
    {0x112B0, 0x112B0, false},   // Khudawadi
    {0x11300, 0x11300, false},   // Grantha
    {0x11400, 0x11400, false},   // Newa
    {0x11480, 0x11480, false},   // Tirhuta
    {0x11580, 0x11580, false},   // Siddham
    {0x11600, 0x11600, false},   // Modi
    {0x11660, 0x11660, false},   // Mongolian Supplement
    {0x11680, 0x11680, false},   // Takri
    {0x11700, 0x11700, false},   // Ahom
    {0x11800, 0x11800, false},   // Dogra
    {0x118A0, 0x118A0, false},   // Warang Citi
    {0x11900, 0x11900, false},   // Dives Akuru
    {0x119A0, 0x119A0, false},   // Nandinagari
    {0x11A00, 0x11A00, false},   // Zanabazar Square
    {0x11A50, 0x11A50, false},   // Soyombo
    {0x11AB0, 0x11AB0, false},   // Unified Canadian Aboriginal Syllabics Extended-A
    {0x11AC0, 0x11AC0, false},   // Pau Cin Hau
    {0x11C00, 0x11C00, false},   // Bhaiksuki
    {0x11C70, 0x11C70, false},   // Marchen
    {0x11D00, 0x11D00, false},   // Masaram Gondi
    {0x11D60, 0x11D60, false},   // Gunjala Gondi
    {0x11EE0, 0x11EE0, false},   // Makasar
    {0x11FB0, 0x11FB0, false},   // Lisu Supplement
    {0x11FC0, 0x11FC0, false},   // Tamil Supplement
    {0x12000, 0x12000, false},   // Cuneiform
    {0x12400, 0x12400, false},   // Cuneiform Numbers and Punctuation
    {0x12480, 0x12480, false},   // Early Dynastic Cuneiform
    {0x12F90, 0x12F90, false},   // Cypro-Minoan
    {0x13000, 0x13000, false},   // Egyptian Hieroglyphs
    {0x13430, 0x13430, true},    // Egyptian Hieroglyph Format Controls
    {0x14400, 0x14400, false},   // Anatolian Hieroglyphs
    {0x16800, 0x16800, false},   // Bamum Supplement
    {0x16A40, 0x16A40, false},   // Mro
    {0x16A70, 0x16A70, false},   // Tangsa
    {0x16AD0, 0x16AD0, false},   // Bassa Vah
    {0x16B00, 0x16B00, false},   // Pahawh Hmong
    {0x16E40, 0x16E40, false},   // Medefaidrin
    {0x16F00, 0x16F00, false},   // Miao
    {0x16FE0, 0x16FE0, false},   // Ideographic Symbols and Punctuation
    {0x17000, 0x17000, false},   // Tangut
    {0x18800, 0x18800, false},   // Tangut Components
    {0x18B00, 0x18B00, false},   // Khitan Small Script
    {0x18D00, 0x18D00, false},   // Tangut Supplement
    {0x1AFF0, 0x1AFF0, false},   // Kana Extended-B
    {0x1B000, 0x1B000, false},   // Kana Supplement
    {0x1B100, 0x1B100, false},   // Kana Extended-A
    {0x1B130, 0x1B150, false},   // Small Kana Extension
    {0x1B170, 0x1B170, false},   // Nushu
    {0x1BC00, 0x1BC00, false},   // Duployan
    {0x1BCA0, 0x1BCA0, true},    // Shorthand Format Controls
    {0x1CF00, 0x1CF00, false},   // Znamenny Musical Notation
    {0x1D000, 0x1D000, false},   // Byzantine Musical Symbols
    {0x1D100, 0x1D100, false},   // Musical Symbols
    {0x1D200, 0x1D200, false},   // Ancient Greek Musical Notation
    {0x1D2E0, 0x1D2E0, false},   // Mayan Numerals
    {0x1D300, 0x1D300, false},   // Tai Xuan Jing Symbols
    {0x1D360, 0x1D360, false},   // Counting Rod Numerals
    {0x1D400, 0x1D400, false},   // Mathematical Alphanumeric Symbols
    {0x1D800, 0x1D800, false},   // Sutton SignWriting
    {0x1DF00, 0x1DF00, false},   // Latin Extended-G
    {0x1E000, 0x1E000, false},   // Glagolitic Supplement
    {0x1E100, 0x1E100, false},   // Nyiakeng Puachue Hmong
    {0x1E290, 0x1E290, false},   // Toto
    {0x1E2C0, 0x1E2C0, false},   // Wancho
    {0x1E7E0, 0x1E7E0, false},   // Ethiopic Extended-B
    {0x1E800, 0x1E800, false},   // Mende Kikakui
    {0x1E900, 0x1E900, false},   // Adlam
    {0x1EC70, 0x1EC71, false},   // Indic Siyaq Numbers
    {0x1ED00, 0x1ED01, false},   // Ottoman Siyaq Numbers
    {0x1EE00, 0x1EE00, false},   // Arabic Mathematical Alphabetic Symbols
    {0x1F000, 0x1F000, false},   // Mahjong Tiles
    {0x1F030, 0x1F030, false},   // Domino Tiles
    {0x1F0A0, 0x1F0A0, false},   // Playing Cards
    {0x1F100, 0x1F100, false},   // Enclosed Alphanumeric Supplement
    {0x1F200, 0x1F200, false},   // Enclosed Ideographic Supplement
    {0x1F300, 0x1F300, false},   // Miscellaneous Symbols and Pictographs
    {0x1F600, 0x1F600, false},   // Emoticons
    {0x1F650, 0x1F650, false},   // Ornamental Dingbats
    {0x1F680, 0x1F680, false},   // Transport and Map Symbols
    {0x1F700, 0x1F700, false},   // Alchemical Symbols
    {0x1F780, 0x1F780, false},   // Geometric Shapes Extended
    {0x1F800, 0x1F800, false},   // Supplemental Arrows-C
    {0x1F900, 0x1F900, false},   // Supplemental Symbols and Pictographs
    {0x1FA00, 0x1FA00, false},   // Chess Symbols
    {0x1FA70, 0x1FA70, false},   // Symbols and Pictographs Extended-A
    {0x1FB00, 0x1FB00, false},   // Symbols for Legacy Computing
    {0x20000, 0x20000, false},   // CJK Unified Ideographs Extension B
    {0x2A700, 0x2A700, false},   // CJK Unified Ideographs Extension C
    {0x2B740, 0x2B740, false},   // CJK Unified Ideographs Extension D
    {0x2B820, 0x2B820, false},   // CJK Unified Ideographs Extension E
    {0x2CEB0, 0x2CEB0, false},   // CJK Unified Ideographs Extension F
    {0x2F800, 0x2F800, false},   // CJK Compatibility Ideographs Supplement
    {0x30000, 0x30000, false},   // CJK Unified Ideographs Extension G
    {0xE0000, 0xE0001, true},    // Tags
    {0xE0100, 0xE0100, true},    // Variation Selectors Supplement
    {0xF0000, 0xF0000, false},   // Supplementary Private Use Area-A
    {0x100000, 0x100000, false}, // Supplementary Private Use Area-B
};

// The characters some installed font has, as fontconfig's own tool lists the fonts' charsets
// ("20-7e a0-17f ...").
std::vector<std::pair<char32_t, char32_t>> coperti_da_fc_list() {
    QProcess p;
    p.start(QStringLiteral("fc-list"),
            {QStringLiteral("--format"), QStringLiteral("%{charset}\n")});
    EXPECT_TRUE(p.waitForFinished(60000));
    std::vector<std::pair<char32_t, char32_t>> r;
    for (const QByteArray& intervallo : p.readAllStandardOutput().simplified().split(' ')) {
        const QList<QByteArray> estremi = intervallo.split('-');
        bool ok = false;
        const char32_t da = estremi.front().toUInt(&ok, 16);
        if (!ok) continue;
        r.emplace_back(da, estremi.size() > 1 ? estremi.back().toUInt(nullptr, 16) : da);
    }
    return r;
}

QString testo_di(char32_t c) {
    return QString::fromUcs4(&c, 1);
}

} // namespace

TEST(caratteri_di_ogni_blocco, in_pdf_png_stampa_e_verifica) {
    SALTA_SENZA_CUPS_PRIVATO();
    ASSERT_TRUE(coda_pronta(QStringLiteral("PDF")).isEmpty());
    const auto coperti = coperti_da_fc_list();
    ASSERT_GT(coperti.size(), 100u);
    const auto coperto = [&](char32_t c) {
        for (const auto& [da, a] : coperti)
            if (c >= da && c <= a) return true;
        return false;
    };
    // One label a block, the character as its description.
    const QString codice =
        QStringLiteral("U") + QString::number(QCoreApplication::applicationPid());
    QByteArray elenco = "codice\tdescrizione\n";
    std::set<char32_t> mancanti;
    for (const blocco& b : blocchi) {
        elenco += (codice + u'\t' + testo_di(b.carattere) + u'\n').toUtf8();
        if (!b.non_si_vede && !coperto(b.carattere)) mancanti.insert(b.carattere);
    }
    // The machine's fonts have no Syriac (the crash that was met) nor Thaana.
    ASSERT_TRUE(mancanti.count(0x0700) && mancanti.count(0x0780));
    QString attesa = QStringLiteral("nessun font contiene i caratteri ");
    for (const char32_t c : mancanti)
        attesa += QStringLiteral("U+%1, ").arg(uint(c), 4, 16, QChar(u'0')).toUpper();
    attesa.chop(2);

    cartella_temporanea cartella;
    const QString file = cartella.file(QStringLiteral("blocchi.tsv"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(elenco);
    }
    // The code field names the print job; the list's codes are printed.
    const QStringList lavoro = {QStringLiteral("--elenco"), file, QStringLiteral("--tipo"),
                                QStringLiteral("39"), QStringLiteral("--codice"), codice};
    const QString pdf = cartella.file(QStringLiteral("blocchi.pdf"));
    const QString png = cartella.file(QStringLiteral("blocchi.png"));
    const struct {
        QStringList destinazione;
        const char* nome;
    } uscite[] = {
        {{QStringLiteral("--pdf"), pdf}, "pdf"},
        {{QStringLiteral("--png"), png}, "png"},
        {{QStringLiteral("--stampa"), QStringLiteral("--stampante"), QStringLiteral("PDF")},
         "stampa"},
        {{QStringLiteral("--verifica")}, "verifica"},
    };
    for (const auto& u : uscite) {
        const esecuzione e = esegui(lavoro + u.destinazione);
        EXPECT_EQ(e.uscita, 0) << u.nome << ": " << e.errori.toStdString();
        // Said once, whatever the number of labels that hold the characters.
        EXPECT_EQ(e.errori.count(u"nessun font contiene"), 1) << u.nome << e.errori.toStdString();
        EXPECT_TRUE(e.errori.contains(attesa + u'\n'))
            << u.nome << ": " << e.errori.toStdString() << "\natteso: " << attesa.toStdString();
    }
    const int pagine = (int(std::size(blocchi)) + 19) / 20;
    EXPECT_EQ(pagine_pdf(pdf), pagine);
    EXPECT_GT(QFileInfo(png).size(), 0);
    const QString stampato =
        attendi_pdf(QStringLiteral("PDF"), QStringLiteral("ktp0strv*") + codice, 120);
    ASSERT_FALSE(stampato.isEmpty()) << "no PDF arrived from the queue";
    EXPECT_EQ(pagine_pdf(stampato), pagine);
    QFile::remove(stampato);
}

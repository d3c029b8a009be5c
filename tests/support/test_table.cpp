#include "tests/support/test_table.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace scrivo::testing {

namespace {

// Texts of one run of the pool, each stored once, in the order of first use.
class PoolRun {
public:
    void add(const std::string& text) {
        if (text.find('\0') != std::string::npos) throw std::invalid_argument("NUL inside a text");
        if (offsets_.emplace(text, 0).second) order_.push_back(text);
    }
    // Appends the run to the image and records where each text begins.
    void lay_out(std::vector<std::uint8_t>& image) {
        for (const std::string& text : order_) {
            offsets_[text] = image.size();
            image.insert(image.end(), text.begin(), text.end());
            image.push_back(0);
        }
    }
    std::size_t offset_of(const std::string& text) const { return offsets_.at(text); }

private:
    std::map<std::string, std::size_t> offsets_;
    std::vector<std::string> order_;
};

void put_word(std::vector<std::uint8_t>& image, std::size_t at, std::size_t value) {
    if (value > 0xFFFF) throw std::invalid_argument("the image outgrows 16-bit offsets");
    image[at] = static_cast<std::uint8_t>(value & 0xFF);
    image[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void append_word(std::vector<std::uint8_t>& image, std::size_t value) {
    image.resize(image.size() + 2);
    put_word(image, image.size() - 2, value);
}

std::vector<std::uint8_t> lay_out_image(const std::vector<TestPrinter>& printers) {
    if (printers.empty()) throw std::invalid_argument("a table needs at least one printer");

    // Records in the order the entries first refer to them; equal ones shared.
    std::vector<const TestRecord*> records;
    std::vector<std::size_t> record_of_entry;
    for (const TestPrinter& printer : printers) {
        auto found = std::find_if(records.begin(), records.end(),
                                  [&](const TestRecord* r) { return *r == printer.record; });
        record_of_entry.push_back(static_cast<std::size_t>(found - records.begin()));
        if (found == records.end()) records.push_back(&printer.record);
    }

    PoolRun definitions, styles, pitches, notes, types;
    for (const TestRecord* r : records) definitions.add(r->definition);
    for (const TestRecord* r : records)
        for (const TestFont& font : r->fonts) styles.add(font.style);
    for (const TestRecord* r : records)
        for (const TestFont& font : r->fonts) pitches.add(font.pitch);
    for (const TestRecord* r : records) notes.add(r->notes);
    for (const TestRecord* r : records) types.add(r->type);

    std::vector<std::uint8_t> image(2 * printers.size());  // the index, filled in below
    append_word(image, 0xFFFF);
    append_word(image, printers.size());

    std::vector<std::size_t> record_word_of_entry;
    for (std::size_t i = 0; i < printers.size(); ++i) {
        const std::string& name = printers[i].name;
        if (name.find('\0') != std::string::npos) throw std::invalid_argument("NUL inside a name");
        put_word(image, 2 * i, image.size());
        image.insert(image.end(), name.begin(), name.end());
        image.push_back(0);
        record_word_of_entry.push_back(image.size());
        append_word(image, 0);
    }

    const std::size_t first_record = image.size();
    image.resize(first_record + records.size() * RECORD_SIZE);
    for (std::size_t i = 0; i < printers.size(); ++i) {
        put_word(image, record_word_of_entry[i], first_record + record_of_entry[i] * RECORD_SIZE);
    }

    definitions.lay_out(image);
    styles.lay_out(image);
    pitches.lay_out(image);
    notes.lay_out(image);
    types.lay_out(image);
    image.resize((image.size() + 15) / 16 * 16);
    if (image.size() > 0x10000) throw std::invalid_argument("the image outgrows 16-bit offsets");

    for (std::size_t k = 0; k < records.size(); ++k) {
        const TestRecord& r = *records[k];
        const std::size_t at = first_record + k * RECORD_SIZE;
        put_word(image, at + RECORD_TYPE, types.offset_of(r.type));
        put_word(image, at + RECORD_DEFINITION, definitions.offset_of(r.definition));
        for (int font = 0; font < FONT_COUNT; ++font) {
            put_word(image, at + RECORD_STYLES + 2 * font, styles.offset_of(r.fonts[font].style));
            put_word(image, at + RECORD_PITCHES + 2 * font, pitches.offset_of(r.fonts[font].pitch));
        }
        put_word(image, at + RECORD_FEATURES, r.features);
        put_word(image, at + RECORD_NOTES, notes.offset_of(r.notes));
        image[at + RECORD_DISK] = static_cast<std::uint8_t>(r.disk);
    }
    return image;
}

std::vector<TestPrinter> with_default_records(const std::vector<std::string>& names) {
    std::vector<TestPrinter> printers;
    for (const std::string& name : names) printers.push_back({name});
    return printers;
}

constexpr std::string_view printer_names[] = {
    // A: entries 0-9
    "Alps P2000",
    "AMT Office Printer",
    "Apple DMP",
    "Apple Imagewriter",
    "Apple Imagewriter II",
    "Apple LaserWriter Helvetica",
    "Apple LaserWriter Times Roman",
    "AST TurboLaser",
    "AST TurboLaser Dutch",
    "AST TurboLaser Swiss",
    // B: entries 10-12
    "Brother HR-1",
    "Brother HR-15XL",
    "Brother HR-35",
    // C: entries 13-32
    "C.Itoh 8510 Prowriter",
    "C.Itoh C310EP",
    "C.Itoh D10-40",
    "C.Itoh Starwriter/Printmaster",
    "Canon A1 Courier",
    "Canon A1 Courier N/R",
    "Canon A1 Elite",
    "Canon A1 Elite N/R",
    "Canon A1 Garland",
    "Canon A1 Line Printer",
    "Canon A1 Pica",
    "Canon A1 Pica N/R",
    "Centronics 351",
    "Cordata LP300X Bookman",
    "Cordata LP300X Courier",
    "Cordata LP300X Karena",
    "Cordata LP300X Swiss",
    "Cordata LP300X Taylor",
    "Cordata LP300X Text ",
    "Cosmo World Adeus CP-2000",
    // D: entries 33-44
    "Daisy Systems' M45-Q (Qume)",
    "Daisywriter",
    "DataProducts DP",
    "Dataproducts SPG 8050",
    "Diablo 620/630",
    "Diablo 630 ECS/ECS IBM",
    "Diablo Advantage D80IF",
    "Digital LA-50",
    "Digital LA-100",
    "Dynax DX-15",
    "Dynax DX25",
    "Dynax Fortis DH45",
    // E: entries 45-55
    "Epson EX-800",
    "Epson EX-800 Color",
    "Epson FX-80",
    "Epson FX-85",
    "Epson FX-100",
    "Epson LQ-800",
    "Epson LQ-1500",
    "Epson LQ-2500",
    "Epson LQ-2500 Color",
    "Epson LX-80",
    "Epson MX-80",
    // F: entries 56-61
    "Facit 4512",
    "Fla Data Office Sys 130",
    "Fla Data Office Sys 130 (Download)",
    "Fujitsu DL2400C",
    "Fujitsu DPL24D",
    "Fujitsu SP 320",
    // G: entries 62-64
    "GTC Blaser:Portrait/Landscape",
    "GTC Blaser:Roman",
    "GTC Blaser:Swiss/Apollo",
    // H: entries 65-100
    "HP LaserJet A",
    "HP LaserJet B",
    "HP LaserJet C",
    "HP LaserJet D",
    "HP LaserJet E",
    "HP LaserJet F",
    "HP LaserJet G",
    "HP LaserJet H",
    "HP LaserJet J",
    "HP LaserJet K",
    "HP LaserJet L",
    "HP LaserJet M",
    "HP LaserJet N",
    "HP LaserJet P",
    "HP LaserJet Q",
    "HP LaserJet R",
    "HP LaserJet Series II",
    "HP LaserJet Soft AA Helvetica",
    "HP LaserJet Soft AA Times Roman",
    "HP LaserJet Soft AA Tms Rmn/Helv",
    "HP LaserJet Soft AB",
    "HP LaserJet Soft AC Helvetica",
    "HP LaserJet Soft AC Times Roman",
    "HP LaserJet Soft AD",
    "HP LaserJet Soft AE Helv Portrait",
    "HP LaserJet Soft AE Tms Rmn Port",
    "HP LaserJet Soft AF",
    "HP LaserJet Soft DA L Gothic,Pres",
    "HP LaserJet Soft EA Prestige Elite",
    "HP LaserJet T",
    "HP LaserJet U",
    "HP LaserJet V",
    "HP LaserJet W",
    "HP LaserJet Y",
    "HP Quietjet",
    "HP Thinkjet",
    // I: entries 101-114
    "IBM Color Jetprinter",
    "IBM Color Printer",
    "IBM Convertible",
    "IBM Graphics Printer",
    "IBM Pageprinter Courier",
    "IBM Pageprinter Essay",
    "IBM Pageprinter Gothic",
    "IBM Pageprinter Prestige",
    "IBM Pageprinter Sonoran",
    "IBM Proprinter",
    "IBM Proprinter XL",
    "IBM Quietwriter",
    "IBM Wheelprinter",
    "IBM Wheelprinter E",
    // K: entries 115-117
    "Kyocera F-1010 Landscape",
    "Kyocera F-1010 Portrait",
    "Kyocera F-1010 Proportional",
    // M: entries 118-120
    "Mannesman Tally MT180",
    "Mannesman Tally MT290",
    "MPI Printmate 150",
    // N: entries 121-134
    "NEC 2050",
    "NEC 3510",
    "NEC 3530",
    "NEC 3550",
    "NEC 5515",
    "NEC 8830",
    "NEC 8850",
    "NEC Elf 360",
    "NEC Pinwriter P2",
    "NEC Pinwriter P3",
    "NEC Pinwriter P5",
    "NEC Pinwriter P7",
    "Nissho NP-910",
    "Nissho NP-2410",
    // O: entries 135-146
    "Okidata Laserline 6 (Fixed)",
    "Okidata Laserline 6 (PS)",
    "Okidata ML 84 Plug&Play",
    "Okidata ML 93",
    "Okidata ML 192",
    "Okidata ML 192 (IBM ROM)",
    "Okidata ML 192 Plus",
    "Okidata ML 292",
    "Okidata Okimate 20 (IBM)",
    "Olympia Compact RO",
    "Olympia ESW 2000",
    "Olympia Startype",
    // P: entries 147-149
    "Panasonic KX-P1091",
    "Panasonic KX-P1092",
    "Panasonic KX-P1093",
    // Q: entries 150-154
    "QMS Kiss",
    "Quadram Quadlaser",
    "Qume LaserTen Plus (v1.3)",
    "Qume LetterPro Plus",
    "Qume Sprint 11/11+",
    // R: entries 155-160
    "Ricoh LP4080R Bold",
    "Ricoh LP4080R Courier",
    "Ricoh LP4080R Letter Gothic",
    "Ricoh LP4080R Prestige Elite",
    "Ricoh LP4080R Standard",
    "Ricoh LP4080R Times Roman",
    // S: entries 161-173
    "Seikosha SP 1000I",
    "Seimens PT88 Whisperjet",
    "Silver-Reed EXP 500",
    "Silver-Reed EXP 550",
    "Silver-Reed EXP 800",
    "Star Gemini 10X",
    "Star Gemini 10X PC",
    "Star NB-15",
    "Star NL-10 ",
    "Star NL-10 (IBM)",
    "Star NX-10",
    "Star Powertype",
    "Star SG-10",
    // T: entries 174-196
    "Talaris T810 Dutch PWP",
    "Talaris T810 Roman PWP",
    "Talaris T810 San Serif PWP",
    "Talaris T810 Standard",
    "Talaris T810 Swiss PWP",
    "Tandy DMP 130",
    "Tandy DMP 430",
    "Tandy DMP 2100",
    "Tandy DMP 2100P",
    "Tandy DMP 2110",
    "Tandy DWP 520",
    "Tandy DWP II B",
    "Texas Instruments 850",
    "Texas Instruments 855",
    "Texas Instruments 857",
    "Texas Instruments 857 Color",
    "Texas Instruments 2015",
    "Toshiba P321",
    "Toshiba P351",
    "Toshiba P351C",
    "Toshiba P1340",
    "Toshiba P1350",
    "Toshiba P1351",
    // X: entries 197-202
    "Xerox 2700 II",
    "Xerox 4045 ",
    "Xerox 4045 (630 Mode)",
    "Xerox 4045 Century School Book",
    "Xerox 4045 Helvetica",
    "Xerox 4045 Titan",
};
static_assert(std::size(printer_names) == 203);

}  // namespace

TestTable::TestTable(const std::vector<TestPrinter>& printers)
    : image_(lay_out_image(printers)), table_(image_) {}

TestTable::TestTable(const std::vector<std::string>& names) : TestTable(with_default_records(names)) {}

TestTable::TestTable(TestTable&& other) noexcept : image_(std::move(other.image_)), table_(image_) {}

std::span<const std::string_view> all_printer_names() { return printer_names; }

const TestTable& all_printers_table() {
    static const TestTable table = [] {
        // The disk that carries the definition changes at "Okidata Laserline 6 (Fixed)".
        constexpr std::size_t first_on_disk_2 = 135;
        std::vector<TestPrinter> printers;
        for (std::size_t i = 0; i < std::size(printer_names); ++i) {
            TestPrinter printer{std::string(printer_names[i])};
            std::string definition = printer.name.substr(0, 31);
            while (definition.back() == ' ') definition.pop_back();
            printer.record.definition = definition;
            printer.record.disk = i < first_on_disk_2 ? '1' : '2';
            printers.push_back(printer);
        }
        return TestTable(printers);
    }();
    return table;
}

}  // namespace scrivo::testing

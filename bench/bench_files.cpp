// Costs of reading and laying out text: loading an XML file against reading its bytes (the
// anchor), for a hostile file of elements crowded with attributes (refused), one of attribute
// names that agree for most of their length, and a plain file of many small elements (loaded);
// loading and saving a file of empty elements nested deep against copying it (the anchor); and
// wrapping a text with a long run of blanks against copying it
// (the anchor). Each reports its time per byte or character, which stays flat over the sizes when
// the cost is linear.
#include "BenchSupport.h"

#include "core/CXmlDocument.h"
#include "core/TextWrap.h"
#include "core/XmlLimits.h"
#include "platform/win/RegularFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Elements of kMaxXmlAttributes attributes each: the shape that made parsing quadratic.
std::string CrowdedDocument(long elements)
{
    std::string text = "<Root>\n";
    for (long e = 0; e < elements; ++e) {
        text += "<e";
        for (size_t a = 0; a < Vesk::kMaxXmlAttributes; ++a)
            text += " a" + std::to_string(a) + "=\"1\"";
        text += "/>\n";
    }
    return text + "</Root>\n";
}

// Elements of five attributes each, as the game's own files hold them.
std::string PlainDocument(long elements)
{
    std::string text = "<Root>\n";
    for (long e = 0; e < elements; ++e)
        text += "  <entity name=\"crate" + std::to_string(e) + "\" x=\"1.5\" y=\"2\" z=\"-3\" kind=\"crate\"/>\n";
    return text + "</Root>\n";
}

// The text written to a scratch file that lives as long as the object.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& text)
        : m_Path((std::filesystem::temp_directory_path() / "thrummock-bench-files.xml").string())
    {
        std::ofstream(m_Path, std::ios::binary) << text;
    }
    ~ScratchFile() { std::remove(m_Path.c_str()); }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

using Document = std::string (*)(long);

void ReadAnchor(benchmark::State& state, Document document)
{
    const std::string text = document(state.range(0));
    const ScratchFile file(text);
    for (auto _ : state) {
        std::string bytes, error;
        benchmark::DoNotOptimize(win::ReadRegularFile(file.Path(), bytes, error));
    }
    state.counters["per_byte"] = benchsupport::TimePerItem(double(text.size()));
}

void Load(benchmark::State& state, Document document, bool loads)
{
    const std::string text = document(state.range(0));
    const ScratchFile file(text);
    // Each refusal logs a line.
    if (!std::freopen("/dev/null", "w", stderr))
        state.SkipWithError("standard error cannot be silenced");
    for (auto _ : state) {
        Vesk::CXmlDocument xml;
        if (xml.Load(file.Path()) != loads)
            state.SkipWithError("the document did not load as expected");
    }
    state.counters["per_byte"] = benchsupport::TimePerItem(double(text.size()));
}

void BM_XmlCrowded_Anchor(benchmark::State& state) { ReadAnchor(state, CrowdedDocument); }
void BM_XmlCrowdedLoad(benchmark::State& state) { Load(state, CrowdedDocument, false); }
void BM_XmlPlain_Anchor(benchmark::State& state) { ReadAnchor(state, PlainDocument); }
void BM_XmlPlainLoad(benchmark::State& state) { Load(state, PlainDocument, true); }
// 63 KB an element: 1, 4, 16 and 64 MB.
BENCHMARK(BM_XmlCrowded_Anchor)->Arg(16)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlCrowdedLoad)->Arg(16)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);
// Four elements at the limit of attributes: as many pairs as a file may hold, which load.
void BM_XmlAtBudgetLoad(benchmark::State& state) { Load(state, CrowdedDocument, true); }
BENCHMARK(BM_XmlAtBudgetLoad)->Arg(4)->Unit(benchmark::kMillisecond);
// About 70 bytes an element: 0.18, 0.7, 2.8 and 11 MB.
BENCHMARK(BM_XmlPlain_Anchor)->Arg(2500)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlPlainLoad)->Arg(2500)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

// Four elements at the limit of attributes, whose names are `prefix` bytes alike before a number.
std::string LongNamesDocument(long prefix)
{
    const std::string alike(static_cast<size_t>(prefix), 'p');
    std::string text = "<Root>\n";
    for (int e = 0; e < 4; ++e) {
        text += "<e";
        for (size_t a = 0; a < Vesk::kMaxXmlAttributes; ++a)
            text += " " + alike + std::to_string(a) + "=\"1\"";
        text += "/>\n";
    }
    return text + "</Root>\n";
}

void BM_XmlLongNames_Anchor(benchmark::State& state) { ReadAnchor(state, LongNamesDocument); }
// "loaded" tells a load from a refusal.
void BM_XmlLongNamesLoad(benchmark::State& state)
{
    const std::string text = LongNamesDocument(state.range(0));
    const ScratchFile file(text);
    if (!std::freopen("/dev/null", "w", stderr))
        state.SkipWithError("standard error cannot be silenced");
    bool loaded = false;
    for (auto _ : state) {
        Vesk::CXmlDocument xml;
        loaded = xml.Load(file.Path());
    }
    state.counters["per_byte"] = benchsupport::TimePerItem(double(text.size()));
    state.counters["loaded"] = loaded ? 1 : 0;
}
// Names of 14 to 64 bytes (as long as a load takes) load; of 1,004 bytes and more they are refused
// (0.4, 1.3 and 20 MB).
BENCHMARK(BM_XmlLongNames_Anchor)->Arg(10)->Arg(60)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlLongNamesLoad)->Arg(10)->Arg(60)->Arg(1000)->Unit(benchmark::kMillisecond);

// Empty elements, about a megabyte of them, inside elements nested so that they stand `depth`
// deep, with no indentation but the root's first line at the widest step a save keeps.
std::string DeepDocument(long depth)
{
    std::string open, close;
    for (long i = 2; i < depth; ++i) {
        open += "<a>";
        close += "</a>";
    }
    std::string leaves;
    for (int i = 0; i < 256 * 1024; ++i)
        leaves += "<a/>";
    return "<Level>\n        " + open + leaves + close + "\n</Level>";
}

void BM_XmlDeep_Anchor(benchmark::State& state)
{
    const ScratchFile file(DeepDocument(state.range(0)));
    const std::string copy = file.Path() + ".copy";
    for (auto _ : state) {
        std::string bytes, error;
        win::ReadRegularFile(file.Path(), bytes, error);
        std::ofstream(copy, std::ios::binary) << bytes;
    }
    std::remove(copy.c_str());
    state.counters["per_byte"] = benchsupport::TimePerItem(double(std::filesystem::file_size(file.Path())));
}

// A load and, when it is taken, a save; "growth" is the saved file's size over the loaded one's.
void BM_XmlDeepLoadSave(benchmark::State& state)
{
    const ScratchFile file(DeepDocument(state.range(0)));
    const std::string copy = file.Path() + ".copy";
    if (!std::freopen("/dev/null", "w", stderr))
        state.SkipWithError("standard error cannot be silenced");
    for (auto _ : state) {
        Vesk::CXmlDocument xml;
        if (xml.Load(file.Path()))
            xml.Save(copy);
    }
    const double loaded = double(std::filesystem::file_size(file.Path()));
    state.counters["per_byte"] = benchsupport::TimePerItem(loaded);
    state.counters["growth"] = std::filesystem::exists(copy) ? double(std::filesystem::file_size(copy)) / loaded : 0.0;
    std::remove(copy.c_str());
}
// As deep as a load takes, and as deep as the parser follows.
BENCHMARK(BM_XmlDeep_Anchor)->Arg(Vesk::kMaxXmlDepth)->Arg(98)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlDeepLoadSave)->Arg(Vesk::kMaxXmlDepth)->Arg(98)->Unit(benchmark::kMillisecond);

// A start notice naming an initial state of many blanks, as a hostile configuration gives it.
std::string BlankNotice(long blanks)
{
    return "thrummock: unknown initialstate \"" + std::string(size_t(blanks), ' ') + "x\"; the controls screen starts";
}

void BM_WrapBlanks_Anchor(benchmark::State& state)
{
    const std::string text = BlankNotice(state.range(0));
    for (auto _ : state) {
        std::string copy = text;
        benchmark::DoNotOptimize(copy.data());
    }
    state.counters["per_char"] = benchsupport::TimePerItem(double(text.size()));
}

void BM_WrapBlanks(benchmark::State& state)
{
    const std::string text = BlankNotice(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Vesk::WrapText(text, 780.0f, [](char) { return 9.0f; }));
    state.counters["per_char"] = benchsupport::TimePerItem(double(text.size()));
}
BENCHMARK(BM_WrapBlanks_Anchor)->Arg(10000)->Arg(100000)->Arg(1000000)->Arg(10000000);
BENCHMARK(BM_WrapBlanks)->Arg(10000)->Arg(100000)->Arg(1000000)->Arg(10000000);

} // namespace

BENCHMARK_MAIN();

// ferrowend-corpus: writes a deterministic HTML-like corpus in Windows-1252, in UTF-8 with --utf8, or a
// documentation site's folders of UTF-8 pages with --site, and reports how often the planted terms really
// occur in it.

#include "CorpusReport.h"
#include "HtmlWriter.h"
#include "PlantedTerms.h"
#include "Random.h"
#include "SiteCorpus.h"
#include "TermCounter.h"
#include "Utf8Writer.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace ferrowend::bench;

// Defaults give 1 GiB (1 << 30 bytes) over 200 files with seed 1; utf8 and site choose the writer,
// and parseOptions refuses the two together.
struct Options {
  std::filesystem::path out;
  std::uint64_t size = 1ULL << 30;
  std::uint64_t files = 200;
  std::uint64_t seed = 1;
  bool utf8 = false;
  bool site = false;
};

// Used as the page count for --site only when --files is absent; the other corpora keep the
// default of 200.
constexpr std::uint64_t SitePages = 50000;

constexpr std::string_view Usage =
    "Usage: ferrowend-corpus --out DIR [--size SIZE] [--files N] [--seed N] [--utf8 | --site]\n"
    "Writes N HTML-like Windows-1252 files of SIZE bytes in all (suffix K, M or G: powers of 1024;\n"
    "default 1G in 200 files, seed 1) into DIR, then prints the planted terms and their counts.\n"
    "--utf8 writes UTF-8 pages in several scripts instead, most of a few KB and about 3 in 1,000 of\n"
    "several MB at 300M in 12000 files.\n"
    "--site writes a documentation site of N UTF-8 pages (default 50000) in folders four levels deep,\n"
    "one folder for about 42 pages; each page's size is drawn (median 4 KiB, up to 8 MiB), so it takes\n"
    "no --size. The same options give byte-identical files.\n";

// Sizes take binary suffixes so "1G" is the 1,024 MiB the per-MiB rates are quoted against.
std::uint64_t parseSize(std::string_view text) {
  // Reads the leading digits, then an upper-cased suffix with an optional B or iB trimmed off:
  // "512MiB" gives 512 and "MIB", trimmed to "M", so 512 << 20; "4kb" trims to "K"; a bare "100"
  // is 100 bytes.
  std::size_t digits = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
  // "1.5G" passes this check but leaves ".5G", which no suffix below matches, so it throws there.
  if (digits == 0) throw std::invalid_argument("bad size: " + std::string(text));
  std::uint64_t value = std::stoull(std::string(text.substr(0, digits)));
  std::string suffix(text.substr(digits));
  for (char& c : suffix) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (suffix.ends_with("IB"))
    suffix.resize(suffix.size() - 2);
  else if (suffix.size() == 2 && suffix.ends_with('B'))
    suffix.resize(1);
  if (suffix.empty() || suffix == "B") return value;
  if (suffix == "K") return value << 10;
  if (suffix == "M") return value << 20;
  if (suffix == "G") return value << 30;
  throw std::invalid_argument("bad size suffix: " + std::string(text));
}

// Returns nullopt for help and the options otherwise; every problem throws, either
// std::invalid_argument from here or std::stoull's own exceptions, and main reports them.
std::optional<Options> parseOptions(int argc, char** argv) {
  Options options;
  bool sizeGiven = false;
  bool filesGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") return std::nullopt;
    if (argument == "--utf8") {
      options.utf8 = true;
      continue;
    }
    if (argument == "--site") {
      options.site = true;
      continue;
    }
    // Anything that is not a flag takes the next argument as its value and skips past it; this
    // includes an unknown option, which is refused only after its value has been read.
    if (i + 1 >= argc) throw std::invalid_argument("option needs a value: " + std::string(argument));
    const std::string_view value = argv[++i];
    if (argument == "--out") {
      options.out = value;
    } else if (argument == "--size") {
      options.size = parseSize(value);
      sizeGiven = true;
    } else if (argument == "--files") {
      options.files = std::stoull(std::string(value));
      filesGiven = true;
    } else if (argument == "--seed") {
      options.seed = std::stoull(std::string(value));
    } else {
      throw std::invalid_argument("unknown option: " + std::string(argument));
    }
  }
  // The combinations are checked after the loop, so the order of the options does not matter.
  if (options.out.empty()) throw std::invalid_argument("give --out DIR");
  if (options.site && options.utf8) throw std::invalid_argument("give --utf8 or --site, not both");
  if (options.site && sizeGiven)
    throw std::invalid_argument("--site draws each page's size: give --files only");
  if (options.site && !filesGiven) options.files = SitePages;
  // fileSizes and report read the first and last size, and an empty list would have neither.
  if (options.files == 0) throw std::invalid_argument("--files must be at least 1");
  return options;
}

// A page of today's web: most weigh a few KB to a few tens of KB, spread evenly over the doublings from 2
// to 64 units; about 3 in 1,000 (long archives, data tables, manuals on one page) weigh a few MB.
std::uint64_t webPageWeight(Random& random) {
  // About 3 in 1,000 pages weigh between 1000 and 8000 units, against 2 to 63 for the rest, so
  // those pages reach a few MB while the mean page stays at a few KB.
  if (random.chance(3)) return random.between(1000, 8000);
  // below(5) picks the doubling 2, 4, 8, 16 or 32, and the weight lands between it and the next
  // one: a draw of 3 gives an octave of 16 and a weight from 16 to 31.
  const std::uint64_t octave = 2ULL << random.below(5);
  return octave + random.below(octave);
}

// Windows-1252 files vary between half and one and a half times the mean, as real folders do.
std::vector<std::uint64_t> fileSizes(const Options& options) {
  // Mixing the seed with a fixed constant gives the sizes a stream apart from the writers, which
  // take the bare seed.
  Random random(options.seed ^ 0x5EEDF11E5ULL);
  std::vector<std::uint64_t> weights(options.files);
  std::uint64_t sum = 0;
  for (auto& weight : weights)
    sum += weight = options.utf8 ? webPageWeight(random) : random.between(500, 1500);
  std::vector<std::uint64_t> sizes(options.files);
  std::uint64_t given = 0;
  // Each file but the last gets its share of the total, truncated; the last takes what remains, so
  // the sizes sum to exactly options.size. For example, 1000 bytes over weights 1, 1, 1 gives 333,
  // 333 and 334.
  for (std::size_t i = 0; i + 1 < sizes.size(); ++i) {
    sizes[i] = static_cast<std::uint64_t>(static_cast<double>(options.size) *
                                          static_cast<double>(weights[i]) / static_cast<double>(sum));
    given += sizes[i];
  }
  // If rounding in the doubles pushes the shares past the total, the last file gets 0 instead of
  // wrapping below zero.
  sizes.back() = options.size > given ? options.size - given : 0;
  return sizes;
}

// Numbers are zero-padded to at least four digits, or to the width of the count, so the names sort
// in order: file 7 of 200 is page-0007.html, and file 7 of 12000 is page-00007.html.
std::string fileName(std::uint64_t index, std::uint64_t count) {
  std::string number = std::to_string(index);
  const std::size_t width = std::max<std::size_t>(4, std::to_string(count).size());
  if (number.size() < width) number.insert(0, width - number.size(), '0');
  return "page-" + number + ".html";
}

// sizes is taken by value because it is sorted here for the smallest, median and largest; the byte
// total comes from the counter, so it is what was really written.
void report(const Options& options, std::vector<std::uint64_t> sizes, const TermCounter& counter) {
  const double mib = static_cast<double>(counter.bytes()) / BytesPerMiB;
  std::printf("corpus: %s\n", options.out.string().c_str());
  std::printf("files: %llu, bytes: %llu (%.1f MiB), seed: %llu%s\n",
              static_cast<unsigned long long>(options.files),
              static_cast<unsigned long long>(counter.bytes()), mib,
              static_cast<unsigned long long>(options.seed), options.utf8 ? ", UTF-8" : "");
  // The sizes aimed at; a page ends within its closing tags of its size.
  std::sort(sizes.begin(), sizes.end());
  const auto large =
      std::count_if(sizes.begin(), sizes.end(), [](std::uint64_t size) { return size >= 1 << 20; });
  std::printf("page sizes: smallest %llu, median %llu, largest %llu bytes; %lld of 1 MiB or more\n",
              static_cast<unsigned long long>(sizes.front()),
              static_cast<unsigned long long>(sizes[sizes.size() / 2]),
              static_cast<unsigned long long>(sizes.back()), static_cast<long long>(large));
  PrintTermCounts(counter);
}

void writeCorpus(const Options& options) {
  std::filesystem::create_directories(options.out);
  std::vector<std::string> terms;
  if (options.utf8) {
    terms.assign(Utf8PlantedTerms::all.begin(), Utf8PlantedTerms::all.end());
  } else {
    terms.assign(PlantedTerms::all.begin(), PlantedTerms::all.end());
  }
  TermCounter counter(std::move(terms),
                      options.utf8 ? TermCounter::Folding::Utf8 : TermCounter::Folding::Ascii);
  std::ofstream file;
  // Every piece goes both to the open file and to the counter, so the reported counts cover
  // exactly the written bytes.
  const auto sink = [&](std::string_view piece) {
    file.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    counter.feed(piece);
  };
  // One writer serves all files, so its random stream and its written() total run on across them,
  // and HtmlWriter's planted-word schedule spans file boundaries.
  std::optional<HtmlWriter> legacyWriter;
  std::optional<Utf8Writer> utf8Writer;
  if (options.utf8) {
    utf8Writer.emplace(options.seed, sink);
  } else {
    legacyWriter.emplace(options.seed, sink);
  }
  const std::vector<std::uint64_t> sizes = fileSizes(options);
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const std::filesystem::path path = options.out / fileName(i + 1, options.files);
    // Binary mode keeps the writer's CR LF and LF line ends byte for byte.
    file.open(path, std::ios::binary | std::ios::trunc);
    if (!file) throw std::runtime_error("cannot create " + path.string());
    if (utf8Writer) {
      utf8Writer->writeDocument(sizes[i]);
    } else {
      legacyWriter->writeDocument(sizes[i]);
    }
    // HtmlWriter::writeDocument ends with flush(), so this document's pieces are in this file
    // before it closes; close also flushes the stream, and the next check catches a failure there.
    file.close();
    if (!file) throw std::runtime_error("cannot write " + path.string());
    counter.endFile();
  }
  report(options, sizes, counter);
}

}  // namespace

// Help prints the usage and exits 0; any exception prints its message and the usage to stderr and
// exits 2; --site skips writeCorpus and its report.
int main(int argc, char** argv) {
  try {
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
      std::fputs(Usage.data(), stdout);
      return 0;
    }
    if (options->site) {
      WriteSite(options->out, options->files, options->seed);
    } else {
      writeCorpus(*options);
    }
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "ferrowend-corpus: %s\n%s", error.what(), Usage.data());
    return 2;
  }
}

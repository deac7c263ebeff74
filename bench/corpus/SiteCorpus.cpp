/*
 * Writes a whole site to disk. MakeSiteLayout chooses the paths, the sizes and the pages that get
 * the rare term. One Utf8Writer then writes every page through a sink that both writes the open
 * file and feeds a TermCounter. Each page's size, and whether it holds the rare term, comes from
 * the counter's totals taken before and after that page. report then prints these figures along
 * with the term counts.
 */
#include "SiteCorpus.h"

#include "CorpusReport.h"
#include "PlantedTerms.h"
#include "SiteLayout.h"
#include "TermCounter.h"
#include "Utf8Writer.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ferrowend::bench {
namespace {

constexpr std::uint64_t SmallPageBytes = 500;
constexpr std::uint64_t LargePageBytes = 64 * 1024;
constexpr std::size_t RareTerm = 0;
// Index 0 of the counter's term list must be the rare term, or rarePages would count pages holding
// some other term.
static_assert(SiteTerms::all[RareTerm] == Utf8PlantedTerms::rare);

void report(const std::filesystem::path& out, const SiteLayout& site, std::vector<std::uint64_t> sizes,
            std::uint64_t rarePages, std::uint64_t seed, const TermCounter& counter) {
  const double mib = static_cast<double>(counter.bytes()) / BytesPerMiB;
  const double pages = static_cast<double>(sizes.size());
  // Sorting lets the median be read at index size/2; with an even count that is the upper of the
  // two middle sizes.
  std::sort(sizes.begin(), sizes.end());
  const auto small =
      std::count_if(sizes.begin(), sizes.end(), [](auto size) { return size < SmallPageBytes; });
  const auto large =
      std::count_if(sizes.begin(), sizes.end(), [](auto size) { return size > LargePageBytes; });
  const auto huge = std::count_if(sizes.begin(), sizes.end(), [](auto size) { return size >= 1 << 20; });
  std::printf("corpus: %s\n", out.string().c_str());
  std::printf("site: %zu pages in %llu folders, bytes: %llu (%.1f MiB), seed: %llu, UTF-8\n", sizes.size(),
              static_cast<unsigned long long>(site.folders), static_cast<unsigned long long>(counter.bytes()),
              mib, static_cast<unsigned long long>(seed));
  std::printf("page sizes as written: smallest %llu, median %llu, largest %llu bytes\n",
              static_cast<unsigned long long>(sizes.front()),
              static_cast<unsigned long long>(sizes[sizes.size() / 2]),
              static_cast<unsigned long long>(sizes.back()));
  std::printf("under 500 bytes: %.1f %%, over 64 KiB: %.1f %%, of 1 MiB or more: %lld pages\n",
              100.0 * static_cast<double>(small) / pages, 100.0 * static_cast<double>(large) / pages,
              static_cast<long long>(huge));
  std::printf("the rare term (any case) in %llu pages\n", static_cast<unsigned long long>(rarePages));
  PrintTermCounts(counter);
}

}  // namespace

void WriteSite(const std::filesystem::path& out, std::uint64_t pages, std::uint64_t seed) {
  const SiteLayout site = MakeSiteLayout(pages, seed);
  TermCounter counter({SiteTerms::all.begin(), SiteTerms::all.end()}, TermCounter::Folding::Utf8);
  std::ofstream file;
  Utf8Writer writer(
      seed,
      [&](std::string_view piece) {
        file.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        counter.feed(piece);
      },
      Utf8Writer::RareTerm::ByDocument);
  std::vector<std::uint64_t> sizes;
  sizes.reserve(site.pages.size());
  std::uint64_t rarePages = 0;
  std::filesystem::path folder;
  for (const SitePage& page : site.pages) {
    const std::filesystem::path path = out / page.path;
    // The folder is created only when the parent differs from the previous page's; calling
    // create_directories again for an existing folder does nothing.
    if (path.parent_path() != folder) {
      folder = path.parent_path();
      std::filesystem::create_directories(folder);
    }
    file.open(path, std::ios::binary | std::ios::trunc);
    if (!file) throw std::runtime_error("cannot create " + path.string());
    // Taking the counter's totals before and after a page turns running totals into per-page
    // figures, such as its size in bytes.
    const std::uint64_t bytesBefore = counter.bytes();
    const std::uint64_t rareBefore = counter.ignoringCase(RareTerm);
    writer.writeDocument(page.size, page.rareWords);
    file.close();
    if (!file) throw std::runtime_error("cannot write " + path.string());
    // Clears the counter's carry so a match never joins the end of this page to the start of the
    // next.
    counter.endFile();
    sizes.push_back(counter.bytes() - bytesBefore);
    if (counter.ignoringCase(RareTerm) > rareBefore) ++rarePages;
  }
  report(out, site, std::move(sizes), rarePages, seed, counter);
}

}  // namespace ferrowend::bench

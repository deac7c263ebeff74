#include "SiteLayout.h"

#include "Random.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>
#include <unordered_set>

namespace ferrowend::bench {
namespace {

constexpr double FoldersPerPage = 1200.0 / 50000.0;
// The folders' shares at depth 1 to 3 below the root; depth 4 takes the rest.
constexpr double DepthShares[] = {0.02, 0.12, 0.33};
constexpr int Depths = 4;

// Page sizes as quantiles, log-linear between the knots: a tenth are stubs and redirects under 500 bytes,
// the median page is 4 KiB, 2 % weigh over 64 KiB and 3 in 10,000 from 1 to 8 MiB (long reference pages
// on one page, changelogs, generated API indexes).
struct Knot {
  double share;
  double bytes;
};
constexpr Knot SizeKnots[] = {
    {0.0, 150},    {0.10, 500},   {0.25, 1536},    {0.50, 4096},      {0.75, 8192},
    {0.90, 16384}, {0.98, 65536}, {0.998, 262144}, {0.9997, 1048576}, {1.0, 8388608},
};

// One page in 5,000 holds the rare term, up to 6 times; at least one page does.
constexpr std::uint64_t PagesPerRarePage = 5000;
constexpr std::uint64_t MostRareWords = 6;

constexpr std::string_view SectionNames =
    "docs api guide reference tutorials blog news community releases examples concepts tasks setup admin "
    "faq plugins howto contribute tools security cli sdk ja zh-cn ru uk de fr es pl el ko pt-br cs";
constexpr std::string_view TopicNames =
    "getting-started install configuration networking storage scheduling workloads services policies "
    "extend architecture overview cluster nodes logging metrics tracing upgrade migration backup auth "
    "access users roles secrets certificates dns proxy ingress volumes jobs events hooks templates "
    "themes widgets forms tables charts i18n testing debugging performance caching database queues v1 v2 "
    "v3 2023 2024 2025 internals glossary appendix cookbook recipes patterns samples errors limits "
    "quotas regions billing accounts projects teams webhooks sdk-python sdk-go";
constexpr std::string_view SlugWords =
    "introduction overview quickstart install configure deploy upgrade uninstall troubleshoot monitor "
    "scale secure backup restore migrate connect create delete update list get watch patch export import "
    "build run test debug profile manage use enable disable rotate limit tune reference example tutorial "
    "changelog notes options settings commands flags resources objects fields types functions methods "
    "classes properties events errors best-practices known-issues release client server cache queue "
    "token";

struct Names {
  std::vector<std::string> sections;  // the site's top level, its languages among them
  std::vector<std::string> topics;    // the folders below
  std::vector<std::string> slugs;     // two make a page's name
};

std::vector<std::string> split(std::string_view text) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    words.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

const Names& names() {
  static const Names names{split(SectionNames), split(TopicNames), split(SlugWords)};
  return names;
}

std::uint64_t pageSize(Random& random) {
  const double u = random.unit();
  std::size_t i = 1;
  while (i + 1 < std::size(SizeKnots) && u >= SizeKnots[i].share) ++i;
  const Knot& low = SizeKnots[i - 1];
  const Knot& high = SizeKnots[i];
  const double t = (u - low.share) / (high.share - low.share);
  return static_cast<std::uint64_t>(low.bytes * std::pow(high.bytes / low.bytes, t));
}

// A path under `prefix` that none before has taken, named by `draw`: a few names are drawn, then the last
// gets a number.
template <class Draw>
std::string freshPath(std::unordered_set<std::string>& taken, const std::string& prefix, Draw draw,
                      std::string_view suffix) {
  constexpr int Draws = 8;
  std::string stem;
  for (int i = 0; i < Draws; ++i) {
    stem = prefix + draw();
    if (taken.insert(stem + std::string(suffix)).second) return stem + std::string(suffix);
  }
  for (int n = 2;; ++n) {
    std::string path = stem + '-' + std::to_string(n) + std::string(suffix);
    if (taken.insert(path).second) return path;
  }
}

struct Folder {
  std::string path;  // empty for the root, else ending in '/'
  std::uint64_t weight = 1;
};

// Folders level by level, each under one of the level above; the earlier folders of a level, like a
// site's first sections, are picked more often.
std::vector<Folder> makeFolders(std::uint64_t count, Random& random, std::unordered_set<std::string>& taken) {
  std::vector<Folder> folders(1);
  std::vector<std::vector<std::size_t>> levels(1, std::vector<std::size_t>{0});
  const std::uint64_t below = count - 1;
  std::uint64_t made = 0;
  for (int depth = 1; depth <= Depths; ++depth) {
    std::uint64_t here =
        depth == Depths
            ? below - made
            : static_cast<std::uint64_t>(std::llround(DepthShares[depth - 1] * static_cast<double>(below)));
    if (depth == 1 && below > 0) here = std::max<std::uint64_t>(here, 1);
    here = std::min(here, below - made);
    // A small site may have no folder a level up; its folders then hang one level higher.
    const std::vector<std::size_t>& parents = levels.back().empty() ? levels.front() : levels.back();
    std::vector<std::size_t> level;
    for (std::uint64_t i = 0; i < here; ++i) {
      const std::size_t parent =
          parents[std::min(random.below(parents.size()), random.below(parents.size()))];
      const auto name = [&] {
        return depth == 1 ? random.pick(names().sections) : random.pick(names().topics);
      };
      Folder folder;
      folder.path = freshPath(taken, folders[parent].path, name, "/");
      folder.weight = 1ULL << random.below(7);
      level.push_back(folders.size());
      folders.push_back(std::move(folder));
    }
    made += here;
    if (!level.empty()) levels.push_back(std::move(level));
  }
  return folders;
}

}  // namespace

SiteLayout MakeSiteLayout(std::uint64_t pages, std::uint64_t seed) {
  Random random(seed ^ 0x517E1A7ULL);
  std::unordered_set<std::string> taken;
  const auto folderCount = std::clamp<std::uint64_t>(
      static_cast<std::uint64_t>(std::llround(FoldersPerPage * static_cast<double>(pages))), 1, pages);
  const std::vector<Folder> folders = makeFolders(folderCount, random, taken);

  SiteLayout site;
  site.folders = folders.size();
  site.pages.reserve(pages);
  // Every folder has its index page; the other pages go to folders by their weights.
  std::vector<std::uint64_t> ends;
  std::uint64_t total = 0;
  for (const Folder& folder : folders) ends.push_back(total += folder.weight);
  for (std::uint64_t i = 0; i < pages; ++i) {
    SitePage page;
    if (i < folders.size()) {
      page.path = folders[i].path + "index.html";
      taken.insert(page.path);
    } else {
      const auto at = std::upper_bound(ends.begin(), ends.end(), random.below(total)) - ends.begin();
      const auto name = [&] { return random.pick(names().slugs) + '-' + random.pick(names().slugs); };
      page.path = freshPath(taken, folders[static_cast<std::size_t>(at)].path, name, ".html");
    }
    page.size = pageSize(random);
    site.pages.push_back(std::move(page));
  }
  const std::uint64_t rarePages = std::max<std::uint64_t>(1, pages / PagesPerRarePage);
  for (std::uint64_t placed = 0; placed < rarePages;) {
    SitePage& page = site.pages[random.below(pages)];
    if (page.rareWords != 0) continue;
    page.rareWords = static_cast<unsigned>(random.between(1, MostRareWords));
    ++placed;
  }
  std::sort(site.pages.begin(), site.pages.end(),
            [](const SitePage& a, const SitePage& b) { return a.path < b.path; });
  return site;
}

}  // namespace ferrowend::bench

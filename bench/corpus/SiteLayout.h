#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ferrowend::bench {

// One page of a documentation site: where it lies, the bytes it is written to, and how many spellings of
// the rare term it holds (none in all but a few pages).
struct SitePage {
  std::string path;  // relative to the site's root, folders separated by '/'
  std::uint64_t size = 0;
  unsigned rareWords = 0;
};

struct SiteLayout {
  std::uint64_t folders = 0;  // the root included
  std::vector<SitePage> pages;
};

// Lays out `pages` pages over a tree of folders four levels deep, about 1,200 folders for 50,000 pages,
// with the sizes a documentation site has: stubs and redirects of a few hundred bytes, most pages a few
// KB, a long tail up to several MB. The pages come sorted by path; the same seed gives the same site.
SiteLayout MakeSiteLayout(std::uint64_t pages, std::uint64_t seed);

}  // namespace ferrowend::bench

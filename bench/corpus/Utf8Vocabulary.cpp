/*
 * Builds the word lists the UTF-8 corpus writes from. Every list passes through checked, which
 * throws if a word would add a match the planted rates do not include. Words and terms are
 * compared after FoldUtf8, the same fold the counter uses for its case-blind counts, so an
 * upper-case or mixed-case spelling is caught too. instance keeps the lists in a function-local
 * static that is built on first use and shared by later calls.
 */
#include "Utf8Vocabulary.h"

#include "PlantedTerms.h"
#include "Utf8Fold.h"

#include <initializer_list>
#include <stdexcept>
#include <string_view>

namespace ferrowend::bench {
namespace {

std::vector<std::string> checked(std::initializer_list<std::string_view> words) {
  // The caseless term's first character takes three bytes in UTF-8, so this prefix is exactly that
  // character. No word may contain it at all, which is a stricter test than the whole-term check
  // applied to the other terms.
  const std::string_view caselessLead = Utf8PlantedTerms::caseless.substr(0, 3);
  std::vector<std::string> out;
  for (std::string_view word : words) {
    std::string folded(word);
    FoldUtf8(folded);
    // Each term is folded as well, so any case of a term is rejected. For example, "Lorem" or
    // "ДАННЫЕ" in a list would fold to "lorem" or "данные" and throw.
    for (std::string_view term : Utf8PlantedTerms::all) {
      std::string foldedTerm(term);
      FoldUtf8(foldedTerm);
      if (folded.find(foldedTerm) != std::string::npos)
        throw std::logic_error("a word list holds a planted term");
    }
    if (folded.find(caselessLead) != std::string::npos) {
      throw std::logic_error("a word list holds the caseless term's first letter");
    }
    out.emplace_back(word);
  }
  return out;
}

Utf8Vocabulary build() {
  Utf8Vocabulary v;
  v.english = checked({
      "ipsum",    "dolor",    "sit",     "amet",    "consectetur", "adipiscing", "elit",    "sed",
      "do",       "tempor",   "ut",      "labore",  "et",          "magna",      "aliqua",  "enim",
      "ad",       "minim",    "veniam",  "the",     "and",         "of",         "to",      "a",
      "is",       "for",      "on",      "with",    "as",          "by",         "at",      "from",
      "this",     "that",     "your",    "you",     "we",          "our",        "new",     "more",
      "all",      "about",    "how",     "read",    "search",      "home",       "news",    "share",
      "sign",     "in",       "privacy", "cookies", "settings",    "account",    "cart",    "price",
      "free",     "shipping", "order",   "review",  "product",     "update",     "release", "version",
      "download", "support",  "contact", "team",    "blog",        "post",       "comment", "reply",
      "like",     "follow",   "video",   "photo",   "today",       "week",       "month",   "year",
      "der",      "die",      "das",     "und",     "mit",         "von",        "zu",      "auf",
      "ist",      "nicht",    "ein",     "le",      "la",          "les",        "des",     "une",
      "pour",     "dans",     "sur",     "avec",    "el",          "los",        "por",     "con",
      "para",     "w",        "na",      "jest",    "nie",         "je",         "se",      "ve",
  });
  // The upper-case words depend on lowerTwoByte's ranges. For example, Ł is U+0141, odd within
  // 0x139 to 0x148, so it lowers to U+0142, and Š is U+0160, even within 0x14A to 0x177, so it
  // becomes U+0161.
  v.accented = checked({
      "Größe", "Straße",  "über",       "Bücher",      "schön",     "Äpfel",    "Übersicht", "Prüfung",
      "Grüße", "Fußball", "Käse",       "Tür",         "Öl",        "Gemüse",   "hören",     "müssen",
      "fünf",  "café",    "élève",      "déjà",        "garçon",    "français", "crème",     "brûlée",
      "naïve", "façade",  "résumé",     "œuvre",       "cœur",      "où",       "été",       "hôtel",
      "Noël",  "à",       "très",       "première",    "société",   "Élysée",   "año",       "niño",
      "señor", "mañana",  "España",     "información", "canción",   "São",      "ação",      "coração",
      "não",   "você",    "Kraków",     "łódź",        "źródło",    "żółw",     "gęś",       "świat",
      "dzień", "Gdańsk",  "český",      "příliš",      "žluťoučký", "kůň",      "úpěl",      "ďábelské",
      "Brno",  "Ærø",     "smørrebrød", "Ålesund",     "Åland",     "Malmö",    "Tromsø",    "Őrség",
      "Győr",  "ŠKODA",   "ČESKÁ",      "ŁÓDŹ",
  });
  // "данных" and "данным" share five letters with the cased term "данные" but differ in the sixth,
  // so they pass checked. "Ещё" folds through the 0x410 to 0x42F range for Е, while ё, U+0451, is
  // already lower case.
  v.cyrillic = checked({
      "и",           "в",      "не",       "на",      "что",      "с",
      "по",          "это",    "как",      "для",     "все",      "поиск",
      "страница",    "город",  "время",    "человек", "работа",   "система",
      "ответ",       "вопрос", "новости",  "главная", "контакты", "цена",
      "доставка",    "заказ",  "товар",    "корзина", "войти",    "регистрация",
      "сегодня",     "данных", "данным",   "Москва",  "Россия",   "Санкт-Петербург",
      "Новосибирск", "пошук",  "сторінка", "їжа",     "Україна",  "Київ",
      "ґанок",       "є",      "щастя",    "юність",  "ёлка",     "объявления",
      "подробнее",   "Ещё",    "РУБ",      "ООО",
  });
  v.greek = checked({
      "και",       "το",          "της",      "του",         "στο",      "με",     "για",
      "αναζήτηση", "σελίδα",      "Αθήνα",    "Θεσσαλονίκη", "ελληνικά", "ώρα",    "νέα",
      "προϊόν",    "τιμή",        "παράδοση", "καλάθι",      "είσοδος",  "Ελλάδα", "σήμερα",
      "ειδήσεις",  "επικοινωνία", "Ψυχή",     "ΑΡΧΙΚΗ",
  });
  // FoldUtf8 leaves these scripts unchanged because their three-byte leads fall outside its
  // two-byte test, so only the term and first-character checks apply here.
  v.cjk = checked({
      "我们", "中国", "北京",   "上海",   "新闻",     "首页",         "价格",     "产品",
      "服务", "用户", "时间",   "问题",   "公司",     "市场",         "网站",     "信息",
      "技术", "发展", "的",     "是",     "了",       "在",           "和",       "有",
      "这个", "东京", "日本語", "ページ", "ニュース", "お問い合わせ", "ログイン", "カート",
      "です", "ます", "の",     "に",     "は",       "を",           "から",     "写真",
      "動画", "서울", "한국어", "뉴스",   "가격",     "로그인",       "오늘",
  });
  // Several entries are sequences of code points, joined by U+200D or followed by U+FE0F, a
  // modifier or a second flag letter; each counts as one word here.
  v.emoji = checked({
      "😀",
      "😂",
      "🎉",
      "🚀",
      "👍",
      "🔥",
      "✅",
      "⭐",
      "❤️",
      "☀️",
      "👩‍💻",
      "👨‍👩‍👧",
      "🇩🇪",
      "🇯🇵",
      "🇺🇦",
      "👋🏽",
  });
  // The em dash here is a term the site counts, but checked tests only Utf8PlantedTerms, so
  // drawing these marks adds to that count.
  v.marks = checked({"–", "—", "…", "“", "”", "„", "«", "»", "’", "•", "©", "№", "·"});
  v.classes = checked({
      "flex",     "items-center",  "justify-between", "btn",   "btn-primary", "card",   "card-body",
      "text-sm",  "text-gray-600", "font-bold",       "mt-4",  "px-2",        "py-1",   "nav-link",
      "row",      "col-md-6",      "col-lg-4",        "badge", "sr-only",     "hidden", "md:block",
      "truncate", "rounded-lg",    "shadow",          "grid",  "gap-4",
  });
  v.paths = checked({
      "/",
      "/news",
      "/products",
      "/blog/2024/05/release-notes",
      "/account/settings",
      "/cart",
      "/help/faq",
      "/de/über-uns",
      "/ru/новости",
      "/ja/ニュース",
      "https://cdn.example.com/app.js",
      "https://example.org/feed.xml",
      "#top",
      "?page=2",
      "/search?q=test",
  });
  return v;
}

}  // namespace

// If checked throws during build, the static stays uninitialised, and the next call runs build
// again.
const Utf8Vocabulary& Utf8Vocabulary::instance() {
  static const Utf8Vocabulary vocabulary = build();
  return vocabulary;
}

}  // namespace ferrowend::bench

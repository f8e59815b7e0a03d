#pragma once

// Every web address the program's pages link to, in one place; all of them are reserved example
// domains. The maker's site takes the query "lang" with the page language; the pages add it (and
// an anchor) themselves. Labels spell their address short enough for the credits page's links.
namespace WebAddresses
{
inline constexpr const char* makerSiteHost = "example.org";
inline constexpr const char* makerSite = "https://example.org";
inline constexpr const char* siteLanguage = "RUS";

inline constexpr const char* artistHandle = "tarnwick_artist";
inline constexpr const char* artistProfile = "https://social.example.net/@tarnwick_artist";

// Where the cabinet impulses come from: a free collection, one impulse's product page and an
// article comparing free cabinet impulses.
inline constexpr const char* irSourceHostAndPath = "ir.example.com/free-cabs";
inline constexpr const char* irSource = "https://ir.example.com/free-cabs";
inline constexpr const char* irProductLabel = "Oak 4x12 - ir.example.net";
inline constexpr const char* irProduct = "https://ir.example.net/product/oak-4x12";
inline constexpr const char* irArticleLabel = "Free cab IRs compared";
inline constexpr const char* irArticle = "https://blog.example.org/free-guitar-cab-irs-compared";
} // namespace WebAddresses

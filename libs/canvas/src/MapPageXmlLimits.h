// What the page file's reader and writer share: the format version they
// write and accept, and the widest line a page may give.
#pragma once

namespace canvas::pagexml {

constexpr int kFormatVersion = 1;
constexpr long long kMaxLinkWidth = 100;

} // namespace canvas::pagexml

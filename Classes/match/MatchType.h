#pragma once
// The quick-match kinds; each has its own shared state. The scripts share the numbers.
enum MatchType { tbx_match = 0, sunmarsh_match = 1 };

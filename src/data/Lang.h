#pragma once
// The display language a text of the tables is asked for. The values are the stored language
// numbers: 1 English, and every other number reads as Japanese.

namespace data {

enum class Lang { Jp = 0, En = 1 };

constexpr Lang LangOf(int langage) { return langage == 1 ? Lang::En : Lang::Jp; }

}  // namespace data

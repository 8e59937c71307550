// Every preparation step and sound-change rule has one shape: it reads the
// text (and the conversion's options and lists), writes the rewritten text to
// output and returns true exactly when output differs from input.
// First-cascade rules (slots 4-14) work on composed syllables, second-cascade
// rules (slots 15-40) on the jamo string.
#pragma once

#include <string>

#include "options.h"
#include "rule_tables.h"

namespace sorimal {

// What a step reads besides its text: the options of the conversion and the
// word lists it reads from start to end.
struct Conversion {
  const Options& options;
  const TableSet& tables;
};

// (driver.h declares the same type for its order of steps.)
using StepFn = bool (*)(const Conversion& conv, const std::u16string& input, std::u16string& output);

// Input preparation (prepare.cpp), slots 1-3.
bool KRspecial(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool TempProtect(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool DelWakachi(const Conversion& conv, const std::u16string& input, std::u16string& output);

// Word-conditioned numerals, ㄴ insertion, non-liquidizing ㄴ+ㄹ, native
// compounds (word_insertion.cpp).
bool func_KoyuSusi(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool func_NInsert(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool func_NotRyuonNN(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool func_KoyuGosei(const Conversion& conv, const std::u16string& input, std::u16string& output);

// Lexically conditioned tensification (lexical_tensification.cpp).
bool func_NouonSetsubiji(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool func_NouonKanjigo(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool func_NouonRFrequent(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool func_NouonRFuture(const Conversion& conv, const std::u16string& input, std::u16string& output);

// ㅎ silencing (h_silencing.cpp).
bool func_MuonHFstSepa(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool func_MuonHFst(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool func_MuonHPat(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool func_MuonHDoublePat(const Conversion& conv, const std::u16string& input, std::u16string& output);

// Vowel variants of ㅢ and ㅖ (vowel_variants.cpp).
bool func_Wi3Var(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool func_Wi3VarPlus(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool func_Ye2Var(const Conversion& conv, const std::u16string& input, std::u16string& output);

// Liaison (liaison.cpp).
bool func_Renon27InVo(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool func_Renon27(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool func_Renon7Word(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool func_Renon7(const Conversion& conv, const std::u16string& input, std::u16string& output);

// Palatalization (palatalization.cpp).
bool func_KougaionTI(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool func_KougaionGTI(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool func_KougaionTH(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool func_KougaionRT(const Conversion& conv, const std::u16string& input, std::u16string& output);

// Aspiration (aspiration.cpp).
bool func_GekionHPat(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool func_GekionHDoublePat(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool func_GekionHFst(const Conversion& conv, const std::u16string& input, std::u16string& output);

// Stem-final tensification (stem_tensification.cpp).
bool func_NouonNMGokan(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool func_NouonRpRTGokan(const Conversion& conv, const std::u16string& input, std::u16string& output);

// Liquidization (liquidization.cpp).
bool func_RyuonRN(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool func_RyuonRDouble(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool func_RyuonNR(const Conversion& conv, const std::u16string& input, std::u16string& output);

// Final-consonant neutralisation (neutralisation.cpp).
bool func_PatRK(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool func_PatNorm(const Conversion& conv, const std::u16string& input, std::u16string& output);

// Main tensification (main_tensification.cpp).
bool func_NouonMain(const Conversion& conv, const std::u16string& input, std::u16string& output);

// Nasalization (nasalization.cpp).
bool func_BionRFst(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool func_BionRFst2Step(const Conversion& conv, const std::u16string& input, std::u16string& output);
bool func_BionMain(const Conversion& conv, const std::u16string& input, std::u16string& output);

}  // namespace sorimal

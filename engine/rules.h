// Every preparation step and sound-change rule has one shape: it reads the
// text, writes the rewritten text to output and returns true exactly when
// output differs from input. First-cascade rules (slots 4-14) work on
// composed syllables, second-cascade rules (slots 15-40) on the jamo string.
#pragma once

#include <string>

namespace sorimal {

using StepFn = bool (*)(const std::u16string& input, std::u16string& output);

// Input preparation (prepare.cpp), slots 1-3.
bool KRspecial(const std::u16string& input, std::u16string& output);
bool TempProtect(const std::u16string& input, std::u16string& output);
bool DelWakachi(const std::u16string& input, std::u16string& output);

// Word-conditioned numerals, ㄴ insertion, non-liquidizing ㄴ+ㄹ, native
// compounds (word_insertion.cpp).
bool func_KoyuSusi(const std::u16string& input, std::u16string& output);
bool func_NInsert(const std::u16string& input, std::u16string& output);
bool func_NotRyuonNN(const std::u16string& input, std::u16string& output);
bool func_KoyuGosei(const std::u16string& input, std::u16string& output);

// Lexically conditioned tensification (lexical_tensification.cpp).
bool func_NouonSetsubiji(const std::u16string& input, std::u16string& output);
bool func_NouonKanjigo(const std::u16string& input, std::u16string& output);
bool func_NouonRFrequent(const std::u16string& input, std::u16string& output);
bool func_NouonRFuture(const std::u16string& input, std::u16string& output);

// ㅎ silencing (h_silencing.cpp).
bool func_MuonHFstSepa(const std::u16string& input, std::u16string& output);
bool func_MuonHFst(const std::u16string& input, std::u16string& output);
bool func_MuonHPat(const std::u16string& input, std::u16string& output);
bool func_MuonHDoublePat(const std::u16string& input, std::u16string& output);

// Vowel variants of ㅢ and ㅖ (vowel_variants.cpp).
bool func_Wi3Var(const std::u16string& input, std::u16string& output);
bool func_Wi3VarPlus(const std::u16string& input, std::u16string& output);
bool func_Ye2Var(const std::u16string& input, std::u16string& output);

// Liaison (liaison.cpp).
bool func_Renon27InVo(const std::u16string& input, std::u16string& output);
bool func_Renon27(const std::u16string& input, std::u16string& output);
bool func_Renon7Word(const std::u16string& input, std::u16string& output);
bool func_Renon7(const std::u16string& input, std::u16string& output);

// Palatalization (palatalization.cpp).
bool func_KougaionTI(const std::u16string& input, std::u16string& output);
bool func_KougaionGTI(const std::u16string& input, std::u16string& output);
bool func_KougaionTH(const std::u16string& input, std::u16string& output);
bool func_KougaionRT(const std::u16string& input, std::u16string& output);

// Aspiration (aspiration.cpp).
bool func_GekionHPat(const std::u16string& input, std::u16string& output);
bool func_GekionHDoublePat(const std::u16string& input, std::u16string& output);
bool func_GekionHFst(const std::u16string& input, std::u16string& output);

// Stem-final tensification (stem_tensification.cpp).
bool func_NouonNMGokan(const std::u16string& input, std::u16string& output);
bool func_NouonRpRTGokan(const std::u16string& input, std::u16string& output);

// Liquidization (liquidization.cpp).
bool func_RyuonRN(const std::u16string& input, std::u16string& output);
bool func_RyuonRDouble(const std::u16string& input, std::u16string& output);
bool func_RyuonNR(const std::u16string& input, std::u16string& output);

// Final-consonant neutralisation (neutralisation.cpp).
bool func_PatRK(const std::u16string& input, std::u16string& output);
bool func_PatNorm(const std::u16string& input, std::u16string& output);

// Main tensification (main_tensification.cpp).
bool func_NouonMain(const std::u16string& input, std::u16string& output);

// Nasalization (nasalization.cpp).
bool func_BionRFst(const std::u16string& input, std::u16string& output);
bool func_BionRFst2Step(const std::u16string& input, std::u16string& output);
bool func_BionMain(const std::u16string& input, std::u16string& output);

}  // namespace sorimal

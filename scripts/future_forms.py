#!/usr/bin/env python3
"""Write the future adnominal forms -(으)ㄹ of every verb and adjective into NouonRFuture.txt.

    python3 scripts/future_forms.py [--dic FILE] [--tables DIR] [--report FILE] [--check]

After the modifier -(으)ㄹ a following ㄱ ㄷ ㅂ ㅅ ㅈ is read tense: 할 것을 [할꺼슬], 갈 데가 [갈떼가],
이길 자신 [이길 짜신], 만날 사람 [만날 싸람], written together too: 챙길게 [챙길께], 좋아질거야
[조아질꺼야]. The rule holds for every verb, so the forms are made here from the verb and adjective
stems of Debian's hunspell-ko dictionary (--dic, default /usr/share/hunspell/ko.dic, installed by
scripts/setup.sh) instead of being listed by hand one verb at a time.

What it reads and writes (DIR is --tables, default data/Tbl). NouonRFuture.txt and TempProtect.txt:
every line above the line that starts with GENERATED_MARK (the hand-written comment rows and rows) is
kept as it is, everything from that line on is written anew; without the mark the generated part is
added at the end. NouonRFrequent.txt, KoyuGosei.txt, NouonSetsubiji.txt and NouonKanjigo.txt are only
read. The files are written in the lists' format (UTF-16LE, FF FE, CR LF; see scripts/tables.py). The
same dictionary and the same hand-written rows always give the same files.

How a form is made from a stem (the dictionary form without 다):
  - a stem that ends in a vowel takes ㄹ: 하다 할, 이기다 이길, 챙기다 챙길, 모르다 모를 (르 stems and
    the 러 stems 푸르다 푸를 are vowel stems here: only their -아/어 form is irregular);
  - a stem in ㄹ keeps it: 살다 살, 만들다 만들;
  - other consonant stems take 을: 없다 없을, 않다 않을, 좋다 좋을, 먹다 먹을;
  - ㅂ-irregular stems drop ㅂ and take 울: 돕다 도울, 춥다 추울, 어렵다 어려울;
  - ㄷ-irregular stems turn ㄷ into ㄹ: 듣다 들을, 걷다 걸을, 묻다 (ask) 물을;
  - ㅅ-irregular stems drop ㅅ: 낫다 나을, 짓다 지을, 붓다 부을;
  - ㅎ adjectives drop ㅎ and take ㄹ: 그렇다 그럴, 노랗다 노랄 (좋다, 놓다, 넣다 are regular: 좋을).
The dictionary marks each irregular class with its own flag; a compound marked regular whose last
verb is irregular in every sense (돌아눕다 like 눕다, 새겨듣다 like 듣다) is read as that verb. A stem
with a regular and an irregular sense (걷다 걷을 "to roll up" and 걸을 "to walk") gives both forms.
Verb-making endings get one row for all their verbs, also those the dictionary lacks (SUFFIXES: 거릴,
시킬, 러울, 로울 ...).

Auxiliary compounds are verbs too. From the -아/어 form of each stem (도와, 좋아, 챙겨, 나아, 들어):
  - adjectives and verbs + 지다 (written together): 좋아질, 나아질, 많아질, 만들어질;
  - verbs + 주다, written together and apart: 도와줄, 도와 줄, 챙겨줄, 챙겨 줄;
  - verbs + 내다 and 두다, written together: 이겨낼, 알아둘.
Where the -아/어 forms of many verbs end in the same syllable and no noun ends in it + the auxiliary,
one row stands for all of them (려질: 알려질, 느려질, 그려질; AUXILIARIES, GENERIC_ALLOW).
보다, 버리다, 드리다, 놓다, 가다 need no rows of their own: their forms 볼, 버릴, 드릴, 놓을, 갈 are
hand-written rows without a leading space and are found after any verb.

A leading space (the list's comment rows explain it) means the form must begin a word; the program
then also tries it after 안 and 못 written together (안이길, 못챙길), so such a row costs three. A form
is written without the space, and then also reads the same syllables at the end of a longer word, only
where the script has checked that no word of the dictionary ends in it, none ends in what a final
particle 을/를 or plural 들 would follow (주먹을 for 먹을, 최고를 for 고를, 사람들 for 들), and no word
holds it joined with a bound noun (갈수기); one-syllable forms always keep the space (서울 사람 is not
서 + 울). A row that a shorter row without the space already reads (나올 reads 튀어나올) is dropped.

Which forms are left out, and why:
  - forms that a hand-written row already reads: the same form, or a row without a leading space that
    ends it (할 reads 공부할, 될 reads 잘될, 볼 reads 해볼); hand-written rows always win;
  - the copula 이다 (일): a noun + 일 and the noun 일 itself (일 분, 할 일) are far more common;
  - forms that are also a frequent noun, adverb or pronoun on their own or with the particle
    을/를/ㄹ, and that stand before a space as often as the verb does (EXCLUDE below, each with its
    reason): 살 (스무 살), 알 (한 알), 줄 (줄 서다), 길, 일, 말, 달, 입을, 이를 (이를 닦다, 이를
    통해), 기를 (기를 쓰다), 삼을 (3을) ...;
  - every other form that the dictionary also has as a noun or adverb, or as a noun + 을/를, unless
    ALLOW below names it with the reason why the verb is the usual reading (막을, 찍을, 치를 ...). So a
    new dictionary can only leave forms out until a person has looked at them;
  - auxiliary forms whose -아/어 form is also a noun that takes 줄 or 질 (개줄 "leash", 세 줄 "three
    lines", 사질), unless ALLOW names them (사 줄게 "I will buy it for you").

What it adds to TempProtect.txt, so that the new forms do not read other words:
  - a ㄹ-stem form (힘들, 부풀, 잠들) is also the stem before the plain endings -지, -게, -거나, -거든
    (힘들지만, 힘들게, 힘들거나): a | keeps them apart, as RieulGokan.txt does for its stems; after all
    stems, -ㄹ지 before 모르다 and -ㄹ지라도 are read tense again (힘들지도 모른다 [힘들찌도]);
  - words that contain a row written for all verbs of an ending (어질어질 for 어질);
  - words of the dictionary that begin with a form and a word of NouonRFrequent.txt by accident
    (비틀거리다 is not 비틀 + 거, 멀거니, 쫄바지), unless they are read tense anyway (TENSE_ANYWAY: 졸지,
    그럴듯하다) or an earlier list reads them (동아줄 in KoyuGosei.txt).

--report FILE writes how many forms each family got, the forms left out with the word they collide
with, and the words that begin with a form joined with a bound noun: the rows to check by hand and
with scripts/falsehit.py.

--check writes nothing and exits with 1 when NouonRFuture.txt or TempProtect.txt is not what the script
would write (a row edited below the mark, or rows above it changed without running the script), and with
77 (skipped) when the dictionary is missing. tests/CMakeLists.txt runs it as the test future_forms_check.
"""
import argparse
import collections
import csv
import pathlib
import sys
import unicodedata

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from tables import DEFAULT_TBL, read_list, write_list  # noqa: E402

DICTIONARY = pathlib.Path("/usr/share/hunspell/ko.dic")
GENERATED_MARK = "# ===== generated by scripts/future_forms.py"

# --- Hangul syllables ---------------------------------------------------------------------------
S0 = 0xAC00
# vowel indices
A, AE, YA, YAE, EO, E, YEO, YE, O, WA, WAE, OE, YO, U, WEO, WE, WI, YU, EU, UI, I = range(21)
# final indices
T_NONE, T_B, T_D, T_S, T_H, T_L = 0, 17, 7, 19, 27, 8
L_NG = 11


def is_syllable(c):
    return 0 <= ord(c) - S0 < 11172


def split(c):
    o = ord(c) - S0
    return o // 588, (o % 588) // 28, o % 28


def join(lead, vowel, tail=0):
    return chr(S0 + lead * 588 + vowel * 28 + tail)


def with_tail(c, tail):
    lead, vowel, _ = split(c)
    return join(lead, vowel, tail)


# --- the dictionary -----------------------------------------------------------------------------
# hunspell-ko gives each entry numbers that name its inflection. Verbs and adjectives that end in 다
# carry one of 33..66; these mark an irregular class, as (class of the -(으)ㄹ form, class of the
# -아/어 form) for rieul_form and eo_form; every other verb flag is regular ("r", "r").
IRREGULAR_FLAGS = {"50": ("r", "reo"), "51": ("r", "reo"), "52": ("r", "reu"), "53": ("r", "reu"),
                   "54": ("r", "u"), "55": ("d", "d"), "56": ("b", "b"), "57": ("b", "b"), "58": ("b", "b"),
                   "59": ("b", "b"), "60": ("s", "s"), "61": ("s", "s"), "62": ("h", "h"), "63": ("h", "h")}
# Flags of adjectives (for -아/어지다: 좋아지다); the rest of 33..66 are verbs.
ADJECTIVE_FLAGS = {"47", "49", "51", "53", "57", "59", "61", "62", "63", "66", "38", "41"}
# Conjugated forms the dictionary lists as entries of their own (-아/어, -ㄴ, -ㄹ): not other words.
FORM_FLAGS = {"2", "3", "4"}
# Pronouns + the particle ㄹ (나를 날, 저를 절): 날 보고 is not 나다 + 보고.
CONTRACTED_OBJECTS = {"날": "나를", "널": "너를", "절": "저를", "뭘": "무엇을", "걸": "것을", "누굴": "누구를",
                      "이걸": "이것을", "그걸": "그것을", "저걸": "저것을", "여길": "여기를", "거길": "거기를",
                      "어딜": "어디를"}


def verb_flag(f):
    return f.isdigit() and 33 <= int(f) <= 66


def load_dictionary(path):
    """Entries of the dictionary: word (NFC) -> set of flags."""
    entries = collections.defaultdict(set)
    text = unicodedata.normalize("NFC", path.read_text(encoding="utf-8"))
    for line in text.split("\n")[1:]:
        word, _, flags = line.strip().partition("/")
        if word:
            entries[word].add(flags)
    return entries


class Stem:
    def __init__(self, word, flags):
        self.word = word  # dictionary form, 이기다
        self.stem = word[:-1]  # 이기
        self.classes = set()  # (class of the -(으)ㄹ form, class of the -아/어 form)
        for f in flags:
            if verb_flag(f):
                self.classes.add(IRREGULAR_FLAGS.get(f, ("r", "r")))
        self.adjective = any(f in ADJECTIVE_FLAGS for f in flags)
        self.verb = any(verb_flag(f) and f not in ADJECTIVE_FLAGS for f in flags)


def read_stems(entries):
    stems = []
    for word, flags in entries.items():
        if len(word) < 2 or not word.endswith("다") or not all(is_syllable(c) for c in word):
            continue
        if any(verb_flag(f) for f in flags):
            stems.append(Stem(word, flags))
    # A compound marked regular whose last verb is irregular in every sense: 돌아눕다 like 눕다.
    simple = {s.word: s for s in stems}
    for s in stems:
        if s.classes != {("r", "r")} or len(s.stem) < 2:
            continue
        last = simple.get(s.stem[-1] + "다")
        if last and ("r", "r") not in last.classes:
            s.classes = set(last.classes)
    return sorted(stems, key=lambda s: s.word)


def other_words(entries):
    """Nouns, adverbs, pronouns, counters ...: every entry that is not a verb or one of its forms."""
    out = set()
    for word, flags in entries.items():
        if word.endswith("다") and any(verb_flag(f) for f in flags):
            continue
        if flags and flags <= FORM_FLAGS:
            continue
        if all(is_syllable(c) for c in word):
            out.add(word)
    return out


# --- conjugation --------------------------------------------------------------------------------
def rieul_form(stem, cls):
    """The -(으)ㄹ form of a stem (이기 -> 이길, 없 -> 없을, 돕 -> 도울) in class r, b, d, s or h."""
    head, last = stem[:-1], stem[-1]
    tail = split(last)[2]
    if cls == "b" and tail == T_B:
        return head + with_tail(last, T_NONE) + "울"
    if cls == "d" and tail == T_D:
        return head + with_tail(last, T_L) + "을"
    if cls == "s" and tail == T_S:
        return head + with_tail(last, T_NONE) + "을"
    if cls == "h" and tail == T_H:
        return head + with_tail(last, T_L)
    if tail == T_NONE:
        return head + with_tail(last, T_L)
    if tail == T_L:
        return stem
    return stem + "을"


def bright(vowel):
    """Vowels after which the ending is -아 (잡아, 좋아, 얇아); the rest take -어."""
    return vowel in (A, O, YA)


def eo_form(stem, cls):
    """The -아/어 form (도와, 좋아, 챙겨, 나아, 들어, 몰라, 그래), or None where it is unclear.

    cls is as for rieul_form, or "reu" (르-irregular: 모르 몰라), "reo" (러-irregular: 푸르 푸르러),
    "u" (푸 퍼); a 르 stem of class r drops its ㅡ (따르 따라, 치르 치러)."""
    head, last = stem[:-1], stem[-1]
    lead, vowel, tail = split(last)
    if stem.endswith("하"):
        return head + "해"
    if cls == "b" and tail == T_B:
        if last in ("돕", "곱"):  # 도와, 고와; the other ㅂ stems take 워 (추워, 어려워)
            return head + join(lead, vowel) + "와"
        return head + join(lead, vowel) + "워"
    if cls == "d" and tail == T_D:
        return head + with_tail(last, T_L) + ("아" if bright(vowel) else "어")
    if cls == "s" and tail == T_S:
        return head + join(lead, vowel) + ("아" if bright(vowel) else "어")
    if cls == "h" and tail == T_H:
        new = {A: AE, EO: AE, YA: YAE, YEO: YE}.get(vowel)
        return head + join(lead, new) if new is not None else None
    if tail != T_NONE:
        return stem + ("아" if bright(vowel) else "어")
    # vowel stems
    if vowel == EU:
        if last == "르" and head and cls == "reo":  # 푸르러, 이르러 (reach)
            return stem + "러"
        if last == "르" and head and cls == "reu":  # 모르 몰라, 부르 불러, 다르 달라
            p = split(head[-1])
            if p[2] != T_NONE:
                return None
            return head[:-1] + with_tail(head[-1], T_L) + ("라" if bright(p[1]) else "러")
        if head:
            p = split(head[-1])
            return head + join(lead, A if bright(p[1]) else EO)
        return join(lead, EO)  # 쓰 써, 크 커
    if vowel in (A, EO, AE, E, YEO):
        return stem  # 가, 서, 보내, 세, 펴
    if vowel == O:
        return head + join(lead, WA)  # 보 봐, 오 와
    if vowel == U:
        if cls == "u":  # 푸다 퍼
            return head + join(lead, EO)
        return head + join(lead, WEO)  # 주 줘, 배우 배워
    if vowel == I:
        if lead == L_NG:
            return head + "여"  # 보이 보여, 먹이 먹여
        return head + join(lead, YEO)  # 기다리 기다려, 지 져
    if vowel == OE:
        return head + join(lead, WAE)  # 되 돼
    if vowel == WI:
        return stem + "어"  # 쉬 쉬어
    if vowel == UI:
        return stem + "어"  # 띄 띄어
    return None


# --- what is left out ---------------------------------------------------------------------------
# Forms never written, whatever the dictionary says: the noun (or adverb, or noun + particle) with the
# same spelling is at least as common before a space. Each is read plain after it; -(으)ㄹ 수 있다,
# -(으)ㄹ 거야 and the like are still joined and read tense by RemoveWakachi1.txt (살 수 있다).
EXCLUDE = {
    "일": "이다 (copula) and 일 (work, day, one): 일 분, 할 일, 일 주일",
    "살": "살 (years of age, flesh): 스무 살, 한 살 더",
    "알": "알 (egg, grain): 한 알, 알 수",
    "줄": "줄 (line, rope): 줄 서다, 한 줄",
    "길": "길 (road): 길 건너, 길가",
    "말": "말 (word, horse; 말다 is rarer): 말 잘 듣다, 말 밖에",
    "달": "달 (moon, month): 한 달 동안, 달 밝은",
    "열": "열 (ten, heat): 열 시, 열 개, 열 번",
    "팔": "팔 (arm, eight): 팔 다리, 팔 개월",
    "발": "발 (foot): 발 밑, 발 가락",
    "물": "물 (water): 물 자국, 물 부족",
    "불": "불 (fire, light): 불 조심, 불 켜",
    "술": "술 (alcohol): 술 자리, 술 좋아해",
    "글": "글 (writing): 글 솜씨, 글 쓰기",
    "올": "올 (this year's): 올 겨울, 올 봄",
    "잘": "잘 (well): 잘 가, 잘 자, 잘 됐다",
    "들": "들 (field; the plural 들 written apart): 들 가운데",
    "날": "날 (day, blade; 나를): 날 보고, 그 날 저녁",
    "널": "널 (너를; plank): 널 사랑해, 널 보고",
    "절": "절 (temple, bow; 저를): 절 도와, 절 받다",
    "걸": "걸 (것을): 그런 걸 보니",
    "갈": "가다 is written without a leading space in the hand-written rows (갈 anywhere)",
    "질": "질 (quality): 질 좋은, 질 관리",
    "낼": "낼 (내일, tomorrow, in speech): 낼 보자; -아/어 내다 is written together (이겨낼)",
    "둘": "둘 (two): 둘 다, 둘 사이",
    "빌": "빌 (bill, the name): 빌 게이츠",
    "벌": "벌 (bee, punishment, a set of clothes): 벌 받다, 한 벌",
    "골": "골 (goal, valley): 골 결정력",
    "끌": "끌 (chisel)",
    "풀": "풀 (grass, glue): 풀 밭, 풀 스크린",
    "털": "털 (hair, fur): 털 빠짐",
    "칠": "칠 (seven, paint): 칠 년, 칠 개",
    "실": "실 (thread; 失): 실 가닥",
    "힐": "힐 (heel)",
    "탈": "탈 (mask, trouble): 탈 없이",
    "찰": "찰 (glutinous): 찰 보리",
    "쥘": "쥘 (Jules, the name)",
    "입을": "입 (mouth) + 을: 입을 다물다, 입을 벌리다",
    "적을": "적 (enemy) + 을: 적을 막다",
    "남을": "남 (another person) + 을: 남을 돕다, 남을 배려하다",
    "숨을": "숨 (breath) + 을: 숨을 쉬다, 숨을 고르다",
    "신을": "신 (god, shoe) + 을: 신을 믿다, 신을 벗다",
    "안을": "안 (inside, a draft) + 을: 안을 보다, 수정안을 제출",
    "감을": "감 (persimmon, feel) + 을: 감을 잡다",
    "삶을": "삶 (life) + 을: 삶을 살다",
    "이를": "이 (tooth; this) + 를: 이를 닦다, 이를 통해, 이를 바탕으로",
    "기를": "기 (energy) + 를: 기를 쓰다, 기를 살리다",
    "부를": "부 (wealth, a department) + 를 as often as 부르다: 부를 쌓다; written by hand where it starts a word",
    "삼을": "삼 (three, also the digit 3 read out) + 을: 3을 반환",
    "자를": "자 (ruler) + 를, as often as 자르다 in writing: 자를 대고",
    "바를": "바 (what, the way) + 를: 어찌할 바를 모르다",
    "차를": "차 (car, tea) + 를: 차를 세우다; 차르다 is not a verb",
    "구를": "구 (district, ball, nine) + 를: 구를 나누다",
    "나를": "나 (I) + 를: 나를 보고",
    "너를": "너 (you) + 를",
    "저를": "저 (I) + 를",
    "필": "피다 (꽃이 필 때), but 필 + 수 is 필수 (必須, required): 필수 항목",
    "짤": "짤 (a picture, in speech): 짤 저장; 짜다 before a space is rarer",
    "헐": "헐 (an exclamation): 헐 진짜?",
    "휠": "휠 (wheel): 마우스 휠 스크롤",
    "몰": "몰 (mall, mole): 쇼핑 몰",
    "썰": "썰 (a story, in speech): 썰 풀다",
    "델": "델 (Dell); 데다 before a space is rare",
    "엘": "엘 (L, El); 에다 is rare",
    "세줄": "세 줄 (three lines) written together: 세줄 요약",
}

# Forms that the dictionary also has as a noun or adverb (or noun + 을/를), kept because the verb is
# the usual reading before a space; the reason names the noun that loses.
ALLOW = {
    "가를": "가르다 (승부를 가를 경기); 가 (edge) + 를 is rare",
    "거들": "거들다 (일을 거들 사람); the noun 거들 (girdle) is rare",
    "거를": "거르다 (끼니를 거를 때); 거 + 를 is written 걸",
    "두를": "두르다 (앞치마를 두를 때); 두 + 를 is not said",
    "들일": "들이다 (시간을 들일 필요); the noun 들일 (field work) is rare",
    "뜰": "뜨다 (눈을 뜰 때, 해가 뜰 시간); the noun 뜰 (yard) is literary",
    "마를": "마르다 (마를 때까지); 마 (yam) + 를 is rare",
    "막을": "막다 (막을 수 없다); 막을 내리다, 막을 올리다 go on with ㄴ, ㅇ",
    "목마를": "목마르다; 목마 (wooden horse) + 를 is rare",
    "묵을": "묵다 (묵을 곳); 묵 (jelly) + 을 is rare",
    "박을": "박다 (못을 박을 때); 박 (gourd) + 을 is rare",
    "밸": "배다 (냄새가 밸 정도); the noun 밸 is rare",
    "벗을": "벗다 (옷을 벗을 때); 벗 (friend) + 을 is literary",
    "부풀": "부풀다 (부풀 대로 부풀다); the noun 부풀 is rare",
    "서두를": "서두르다 (서두를 필요); 서두 (preface) + 를 is rarer",
    "심을": "심다 (나무를 심을 때); 심 (core, lead) + 을 is rare",
    "썩을": "썩다 (썩을 대로 썩다); 썩 is an adverb",
    "아우를": "아우르다; 아우 (younger brother) + 를 is rare",
    "얼": "얼다 (얼 정도로 춥다); the noun 얼 (spirit) is literary",
    "업을": "업다 (아이를 업을 때); 업 (karma) + 을 is rare",
    "여물": "여물다; the noun 여물 (fodder) is rare",
    "저지를": "저지르다 (실수를 저지를 수도); 저지 (obstruction) + 를 is rarer",
    "접을": "접다 (종이를 접을 때); 접 (a hundred fruits) + 을 is rare",
    "졸": "졸다 (졸 때마다); the noun 졸 (pawn) is rare",
    "주무를": "주무르다; 주무 + 를 is rare",
    "지를": "지르다 (소리를 지를 때); 지 + 를 is rare",
    "짚을": "짚다 (지팡이를 짚을 때); 짚 (straw) + 을 is rare",
    "찌를": "찌르다 (하늘을 찌를 듯); 찌 (float) + 를 is rare",
    "찍을": "찍다 (사진을 찍을 때)",
    "차일": "차이다 (차일 것 같다); the noun 차일 (awning) is rare",
    "철모를": "철모르다; 철모 (helmet) + 를 is rare",
    "치를": "치르다 (시험을 치를 때); 치를 떨다 goes on with a tense ㄸ anyway",
    "타이를": "타이르다; 타이 (tie) + 를 is rarer",
    "푸를": "푸르다 (푸를 때)",

    # -아/어 주다 written apart: the first word is also a rare noun or an adverb, and after it 줄 is
    # nearly always 주다 (끝내 줄게 "I will finish it for you", and 끝내 "at last" + 주다 too)
    "사 줄": "사다 + 주다 (사 줄게); 사 (four) is not counted in 줄",
    "내 줄": "내다 + 주다 (돈을 내 줄게); 내 (my) + 줄 (line) is rare",
    "타 줄": "타다 + 주다 (커피를 타 줄게)",
    "서 줄": "서다 + 주다 (보증을 서 줄게)",
    "깨 줄": "깨다 + 주다 (깨워 줄게, 깨 줄게); 깨 (sesame) + 줄 is not said",
    "떼 줄": "떼다 + 주다 (영수증을 떼 줄게)",
    "베 줄": "베다 + 주다",
    "터 줄": "트다 + 주다 (길을 터 줄게)",
    "패 줄": "패다 + 주다",
    "쏴 줄": "쏘다 + 주다 (내가 쏴 줄게)",
    "끝내 줄": "끝내다 + 주다, and the adverb 끝내 + 주다",
    "남아 줄": "남다 + 주다 (곁에 남아 줄래); 남아 (boy) is rare",
    "달래 줄": "달래다 + 주다 (달래 줄게); 달래 (wild chive) is rare",
    "몰아 줄": "몰다 + 주다 (몰아 줄게)",
    "밀어 줄": "밀다 + 주다 (밀어 줄게); 밀어 (密語) is rare",
    "불어 줄": "불다 + 주다 (불어 줄게); 불어 (French) + 줄 is rare",
    "신어 줄": "신다 + 주다; 신어 (new word) + 줄 is rare",
    "이어 줄": "잇다 + 주다 (이어 줄게); the adverb 이어 is written before a verb",
    "자라 줄": "자라다 + 주다 (건강하게 자라 줄래); 자라 (turtle) is rare",
    # the same written together, and -아/어 지다 after such a word
    "타줄": "타다 + 주다 (커피 타줄게)",
    "서줄": "서다 + 주다 (보증 서줄게)",
    "깨줄": "깨다 + 주다 (깨줄게)",
    "떼줄": "떼다 + 주다",
    "터줄": "트다 + 주다",
    "쏴줄": "쏘다 + 주다 (내가 쏴줄게)",
    "끝내줄": "끝내다 + 주다 (끝내줄게)",
    "달래줄": "달래다 + 주다",
    "자라줄": "자라다 + 주다",
    "사둘": "사다 + 두다 (미리 사둘게); 사 (four) + 둘 is not said",
    "세질": "세다 + 지다 (바람이 세질 때); 세 (three, tax) + 질 is not a word",
}


def frequent_words(tables):
    """Field 2 of the enabled rows of NouonRFrequent.txt (the bound nouns written together)."""
    words = []
    path = tables / "NouonRFrequent.txt"
    if path.exists():
        for line in read_list(path).split("\n"):
            fields = line.split(",")
            if len(fields) >= 3 and fields[0] == "1" and fields[1]:
                words.append(fields[1])
    return words


def parse_form_rows(lines):
    """Field 3 of the enabled rows (quotes removed) of the hand-written part."""
    forms = []
    for line in lines:
        fields = next(csv.reader([line]), [])
        if len(fields) >= 3 and fields[0] == "1" and fields[2]:
            forms.append(fields[2])
    return forms


# Verb-making endings whose -(으)ㄹ form is written without a leading space, so that one row covers
# every verb made with them, also those the dictionary lacks (반짝거릴, 자연스러울, 감동시킬). Each
# is kept only if no noun or adverb of the dictionary contains it.
SUFFIXES = [  # (form, field 2, the verbs it covers)
    ("거릴", "-거리다", "반짝거릴, 중얼거릴"),
    ("댈", "-대다", "반짝댈, 갖다 댈 (대다 itself)"),
    ("시킬", "-시키다", "감동시킬, 실행시킬, 시킬 (시키다 itself)"),
    ("뜨릴", "-뜨리다", "떨어뜨릴, 깨뜨릴"),
    ("트릴", "-트리다", "떨어트릴, 깨트릴"),
    ("러울", "-럽다", "자연스러울, 부러울, 간지러울 (-스럽다 and the ㅂ stems in 럽)"),
    ("로울", "-롭다", "자유로울, 새로울, 해로울"),
]

# Auxiliary verbs after the -아/어 form, and the ending Y of that form (its last syllable: 도와 와,
# 챙겨 겨, 좋아 아). Where no noun ends in Y + the auxiliary, one row "Y + auxiliary" written without a
# leading space covers every verb whose -아/어 form ends in Y (려질: 느려질, 알려질, 그려질); for the
# other endings every verb gets its own row with a leading space (" 골라줄", not 라줄: 카메라줄).
AUXILIARIES = [
    ("jida", "질", "지다", "-아/어 지다 (written together): 좋아질, 나아질, 만들어질, 느려질"),
    ("juda", "줄", "주다", "-아/어 주다 written together: 도와줄, 챙겨줄, 가르쳐줄"),
    ("juda_apart", " 줄", " 주다", "-아/어 주다 written apart: 도와 줄, 챙겨 줄"),
    ("naeda", "낼", "내다", "-아/어 내다 (written together): 이겨낼, 알아낼, 견뎌낼"),
    ("duda", "둘", "두다", "-아/어 두다 (written together): 알아둘, 적어둘, 남겨둘"),
]
# An ending Y gets one row for all its verbs where that saves rows (at least MIN_VERBS verbs end in
# it) and few words of the dictionary end in Y (at most FEW_NOUNS): a noun that ends in Y can take 줄
# "rope" or the suffix -질 "the act of" (기타줄, 부채질, 브라질), and before a space 줄 can be the noun
# (세 줄 "three lines"). The row is also dropped when a word of the dictionary contains it.
MIN_VERBS = 5
FEW_NOUNS = 25
# Endings that pass the counts but end too many loanwords that could take 줄 or 질 (지퍼줄, 슈퍼 줄).
GENERIC_DENY = {"퍼": "버퍼, 슈퍼, 점퍼, 지퍼 ..."}
# Endings written with one row although many nouns end in them, and why that is safe. The few words
# that contain the row's text are kept apart in TempProtect.txt.
GENERIC_ALLOW = {
    ("어", "질"): "떨어질, 만들어질, 없어질 ...; no noun ends in 어질 (어질다 and 어질어질 are kept apart)",
    ("어", "줄"): "믿어줄, 들어줄, 읽어줄 ...; no noun ends in 어줄",
    ("어", "낼"): "견디어낼, 들어낼, 만들어낼 ...; no noun ends in 어낼",
    ("어", "둘"): "넣어둘, 적어둘 ...; no noun ends in 어둘",
    ("아", "질"): "좋아질, 나아질, 많아질, 작아질 ...; no noun ends in 아질",
    ("아", "줄"): "찾아줄, 잡아줄, 안아줄 ...; of the nouns only 동아줄, kept apart",
    ("아", "낼"): "알아낼, 찾아낼 ...; no noun ends in 아낼",
    ("아", "둘"): "알아둘, 놓아둘 ...; no noun ends in 아둘",
    # -아/어 forms in 나, 내, 가, 러, 서, 녀 (만나, 보내, 데려가, 불러, 나서, 다녀): many nouns end in these
    # syllables, but none is followed by 줄 "rope" or -질 in one word (of the dictionary only 하나둘)
    ("나", "줄"): "만나줄, 떠나줄", ("나", "질"): "", ("나", "낼"): "", ("나", "둘"): "하나둘 is kept apart",
    ("내", "줄"): "보내줄, 꺼내줄", ("내", "질"): "꺼내질", ("내", "낼"): "", ("내", "둘"): "꺼내둘",
    ("가", "줄"): "데려가줄, 가져가줄", ("가", "낼"): "", ("가", "둘"): "",
    ("러", "줄"): "불러줄, 눌러줄", ("러", "질"): "쓰러질, 부러질", ("러", "낼"): "불러낼, 걸러낼",
    ("러", "둘"): "눌러둘",
    ("서", "줄"): "나서줄", ("서", "질"): "", ("서", "낼"): "", ("서", "둘"): "",
    ("녀", "줄"): "다녀줄", ("녀", "질"): "", ("녀", "낼"): "", ("녀", "둘"): "",
    # 라, 매, 차 only where no noun takes the auxiliary's syllable: not 라질 (브라질), 라줄 (카메라줄),
    # 매질, 차질
    ("라", "낼"): "골라낼, 잘라낼", ("라", "둘"): "골라둘",
    ("매", "줄"): "꿰매줄", ("매", "낼"): "", ("매", "둘"): "",
    ("차", "줄"): "걷어차줄", ("차", "낼"): "", ("차", "둘"): "",
}
# Stems whose verbs take none of these auxiliaries: the mimetic verbs in -거리다 and -대다 (반짝거려
# 주다 is not said), and 하다, 되다, whose 해질, 해줄, 해 줄, 해낼, 해둘, 돼줄, 돼 줄 are written by hand
# without a leading space.
NO_AUXILIARY_ENDINGS = ("거리", "대", "하", "되")

FAMILIES = [
    ("suffix", "verb-making endings, written without a leading space: each row covers all its verbs"),
    ("vowel", "vowel stems + ㄹ: 이기다 이길, 챙기다 챙길, 나오다 나올 (하다, 되다, 보다 ... are above)"),
    ("reu", "stems in 르 + ㄹ: 모르다 모를, 고르다 고를, 서두르다 서두를"),
    ("cons", "consonant stems + 을: 않다 않을, 찾다 찾을, 좋다 좋을, 있다 있을"),
    ("rieul", "ㄹ-stems keep their ㄹ: 만들다 만들, 열다 열, 힘들다 힘들"),
    ("b", "ㅂ-irregular stems drop ㅂ and take 울: 돕다 도울, 춥다 추울, 어렵다 어려울"),
    ("d", "ㄷ-irregular stems turn ㄷ into ㄹ: 듣다 들을, 걷다 걸을, 묻다 물을"),
    ("s", "ㅅ-irregular stems drop ㅅ: 낫다 나을, 짓다 지을, 붓다 부을"),
    ("h", "ㅎ adjectives drop ㅎ: 그렇다 그럴, 어떻다 어떨, 빨갛다 빨갈"),
] + [(name, title) for name, _, _, title in AUXILIARIES]


def family_of(stem, rc, form):
    if rc in ("b", "d", "s", "h") and form != rieul_form(stem, "r"):
        return rc
    tail = split(stem[-1])[2]
    if tail == T_NONE:
        return "reu" if stem[-1] == "르" else "vowel"
    if tail == T_L:
        return "rieul"
    return "cons"


def collisions(word, others):
    """Why `word` (a form or, for a spaced form, its first word) may be another word, or None."""
    if word in CONTRACTED_OBJECTS:
        return f"{CONTRACTED_OBJECTS[word]} (contracted)"
    if word in others:
        return f"the word {word}"
    if len(word) >= 2 and word[-1] in "을를" and word[:-1] in others:
        tail = split(word[-2])[2]
        if (word[-1] == "을") == (tail != T_NONE):
            return f"{word[:-1]} + {word[-1]}"
    return None


class Generator:
    def __init__(self, stems, others, hand_forms, frequent=()):
        self.stems = stems
        self.others = others
        self.frequent = list(frequent)
        self.word_ends = {w[i:] for w in others for i in range(1, len(w))}
        self.words_with = collections.defaultdict(set)  # syllable -> the words that hold it
        for w in others | {st.stem for st in stems}:
            for c in set(w):
                self.words_with[c].add(w)
        self.hand = set(hand_forms)
        self.anywhere = [f for f in hand_forms if not f.startswith(" ")]
        self.rows = {name: {} for name, _ in FAMILIES}  # family -> {form as written: field 2}
        self.left_out = []  # (form, reason)
        self.seen = set()
        self.protected = []  # (row, the words that contain it, to be kept apart in TempProtect.txt)
        self.ending_count = collections.Counter(w[-1] for w in others)

    def covered(self, form):
        """A hand-written row, or a row without a leading space, already reads this form."""
        return form in self.hand or " " + form in self.hand or any(form.endswith(g) for g in self.anywhere)

    def add_anywhere(self, family, form, note, checked=False):
        hits = sorted(w for w in self.others if form in w)
        if hits and checked:
            self.protected.append((form, ", ".join(hits)))
        elif hits:
            self.left_out.append((form, "(one row for all) in " + ", ".join(hits[:5])))
            return False
        if not self.covered(form):
            self.rows[family][form] = note
        self.anywhere.append(form)
        return True

    def add_form(self, family, form, note, first=None):
        """Writes the form (`first`: the -아/어 form it begins with) unless a row reads it already or it
        collides with another word; with a leading space unless safe_anywhere."""
        key = " " + form
        if key in self.seen or self.covered(form):
            return
        self.seen.add(key)
        if form in EXCLUDE:
            self.left_out.append((form, EXCLUDE[form]))
            return
        why = collisions(first or form, self.others)
        if first and not why and first != form:
            why = collisions(form, self.others)
        if why and form not in ALLOW:
            self.left_out.append((form, why))
            return
        self.rows[family][form if self.safe_anywhere(form, why) else key] = note

    def safe_anywhere(self, form, why):
        """Whether the form can be written without a leading space: no word of the dictionary ends in it
        (서울 in 울), none ends in what the particle 을/를 or the plural 들 at its end would follow (주먹을,
        혼잡을, 최고를 for 먹을, 잡을, 고를), and none holds it joined with a bound noun (갈수기). One
        syllable and a form that is itself another word (ALLOW) always keep the space; a form written
        apart (도와 줄) keeps it unless its first word is safe. A row without the space costs a third of one
        with it: the program tries a form with a leading space also after 안 and 못."""
        if why or form in ALLOW:
            return False
        if " " in form:
            # written apart (도와 줄): the -아/어 form must not end another word, nor be a noun + the
            # particle 와/과 (정도와 줄)
            first = form.split(" ")[0]
            return (len(first) >= 2 and first not in self.word_ends and first not in self.others
                    and first[-1] not in "와과")
        if len(form) < 2 or form in self.word_ends:
            return False
        if form[-1] in "을를들" and (form[:-1] in self.word_ends or form[:-1] in self.others):
            return False
        return not any(form + fw in w for fw in self.frequent for w in self.words_with.get(form[0], ()))

    def run(self):
        for form, note, _ in SUFFIXES:
            self.add_anywhere("suffix", form, note)
        # the auxiliaries: an ending with few nouns gets one row for all its verbs
        endings = collections.defaultdict(list)  # Y -> [(stem, -아/어 form)]
        for s in self.stems:
            if s.stem.endswith(NO_AUXILIARY_ENDINGS):
                continue
            for _, ec in sorted(s.classes):
                eo = eo_form(s.stem, ec)
                if eo:
                    endings[eo[-1]].append((s, eo))
        generic = set()
        for name, aux, _, _ in AUXILIARIES:
            for y in sorted(endings):
                if not any(s.verb or name == "jida" for s, _ in endings[y]):
                    continue
                allowed = (y, aux.strip()) in GENERIC_ALLOW and aux == aux.strip()
                few = (len(endings[y]) >= MIN_VERBS and self.ending_count[y] <= FEW_NOUNS
                       and y not in GENERIC_DENY)
                if (few or allowed) and self.add_anywhere(name, y + aux, f"-{y}{aux}", allowed):
                    generic.add((name, y))
        for s in self.stems:
            for rc, ec in sorted(s.classes):
                form = rieul_form(s.stem, rc)
                self.add_form(family_of(s.stem, rc, form), form, s.word)
        for name, aux, dic_aux, _ in AUXILIARIES:
            for y in sorted(endings):
                if (name, y) in generic:
                    continue
                for s, eo in endings[y]:
                    if s.verb or name == "jida":
                        # the -아/어 form may be a noun that takes 줄, 질 (개줄 "leash", 과줄, 사질)
                        self.add_form(name, eo + aux, eo + dic_aux, eo)
        self.drop_covered()
        return self

    def drop_covered(self):
        """A row that ends in a shorter row written without a leading space reads nothing more: 나올
        covers 튀어나올, 흘러나올; 올릴 covers 들어올릴. Such rows are left out."""
        anywhere = set(self.anywhere)
        for fam in self.rows.values():
            anywhere.update(k for k in fam if not k.startswith(" "))
        for fam in self.rows.values():
            for key in list(fam):
                form = key.lstrip(" ")
                if any(form[i:] in anywhere for i in range(1, len(form) - 0)) or (key != form and form in anywhere):
                    del fam[key]


def render(rows):
    out = [GENERATED_MARK + " from the verb and adjective stems of hunspell-ko; do not edit below"
           " this line:",
           "# run the script again instead (it keeps everything above). Field 2 is the verb. A form is written"
           " without a leading",
           "# space where no word of the dictionary ends in it (이길, 챙길), with one where a word does (' 조일'"
           " beside 제조일,",
           "# ' 갈길' beside 자갈길), where it is one syllable or also a noun (' 막을' beside 막 + 을). A form"
           " that a row above or",
           "# a shorter row here already reads (나올 reads 튀어나올) is not repeated; the forms left out on purpose"
           " are named",
           "# in the script."]
    for name, title in FAMILIES:
        if not rows[name]:
            continue
        out.append(f"# --- {title} ---")
        for key, note in sorted(rows[name].items(), key=lambda kv: (kv[1], kv[0])):
            out.append(f'1,"{note}","{key}"' if " " in note else f'1,{note},"{key}"')
    return out


def joined_words(rows, entries, frequent):
    """(form, bound noun, word, is a verb stem): a word of the dictionary (a noun, a verb stem, or a form
    the dictionary lists) that begins with a generated form joined with a word of NouonRFrequent.txt:
    비틀 + 거 in 비틀거리다, 멀 + 거 in 멀거니, 멀 + 건 in 멀건 (멀겋다)."""
    words = {}
    for w, flags in entries.items():
        stem = w.endswith("다") and any(verb_flag(f) for f in flags)
        if stem:
            w = w[:-1]
        if len(w) >= 2 and all(is_syllable(c) for c in w):
            words[w] = words.get(w, False) or stem
    starts = collections.defaultdict(list)
    for w in words:
        starts[w[0]].append(w)
    out = []
    for family in rows:
        for key in rows[family]:
            if not key.startswith(" "):
                continue
            form = key[1:]
            for fw in frequent:
                text = form + fw
                for w in starts.get(text[0], ()):
                    if w.startswith(text):
                        out.append((form, fw, w, words[w]))
    return sorted(set(out))


# Words that a form joined with a bound noun begins, but whose reading is tense anyway: 졸지에 (猝地,
# suddenly) is read [졸찌에] like the Sino-Korean pairs of NouonKanjigo.txt, 그럴듯하다 [그럴뜨타다] is
# 그럴 + 듯하다.
TENSE_ANYWAY = {"졸지", "그럴듯하"}

# After a ㄹ-stem the same syllables are the stem before an ending that is not tense: 힘들지 않다, 힘들지만,
# 힘들게 (adverb), 힘들거나; written together with the future form they would be read as 할지, 할게,
# 할거 are. These endings are kept apart from the stem by a | (removed at the end), as RieulGokan.txt
# does for its stems. Before the words that ask or doubt -ㄹ지 is the future form: rows after all the
# stems take the | out again and read 지 tense (힘들지도 모른다 [힘들찌도]).
RIEUL_STEM_ROWS = [("지", "|지"), ("게", "|게"), ("거나", "|거나"), ("거든", "|거든")]
# After all the stems: the | is taken out again, and 지 read tense, where -ㄹ지 asks or doubts.
RIEUL_STEM_TENSE = [("|지 모르", "찌 모르"), ("|지 몰", "찌 몰"), ("|지도 모르", "찌도 모르"), ("|지도 몰", "찌도 몰"),
                    ("|지는 모르", "찌는 모르"), ("|지라도", "찌라도"), ("|지언정", "찌언정")]
# Where the stem + 지 begins a word of its own (졸지 猝地), only the endings that RieulGokan.txt names.
RIEUL_STEM_NARROW = {"지": ["지 않", "지 마", "지 말", "지 못", "지만", "지요", "지도 않"]}


def list_keys(tables, names):
    """Field 2 of the enabled rows of other word lists, which run before the future-form steps."""
    keys = set()
    for name in names:
        path = tables / name
        if path.exists():
            for line in read_list(path).split("\n"):
                fields = next(csv.reader([line]), [])
                if len(fields) >= 2 and fields[0] == "1":
                    keys.add(fields[1].strip())
    return keys


def protection_rows(gen, stems, entries, frequent, protect_hand, earlier):
    """Rows for TempProtect.txt that keep the generated forms from other words (field 2, field 3).
    `earlier` holds the words that lists read before the future forms rewrite themselves (동아줄 in
    KoyuGosei.txt, 졸지 in NouonKanjigo.txt): they are left to those lists."""
    keys = set(protect_hand)
    def add(find, repl, out):
        if find not in keys:
            keys.add(find)
            out.append((find, repl))
    # words that contain a row written for all verbs of an ending (어질어질)
    contained = []
    for form, words in gen.protected:
        for w in words.split(", "):
            if w not in earlier:
                add(w, w.replace(form, form[:-1] + "|" + form[-1]), contained)
    # ㄹ-stems that a generated form reads as the future: 힘들, 부풀, 잘살, and 어질 (어질다) in 어질
    generated = {k for fam in gen.rows.values() for k in fam}
    anywhere = [k for k in generated if not k.startswith(" ")]
    word_starts = {w[:i] for w in gen.others for i in range(2, len(w) + 1)}
    rieul = []
    for st in stems:
        stem = st.stem
        if split(stem[-1])[2] != T_L:
            continue
        if " " + stem in generated or any(stem.endswith(a) for a in anywhere):
            for end, repl in RIEUL_STEM_ROWS:
                if stem + end in word_starts:
                    for narrow in RIEUL_STEM_NARROW.get(end, ()):
                        add(f" {stem}{narrow}", f" {stem}|{narrow}", rieul)
                    continue
                add(f" {stem}{end}", f" {stem}{repl}", rieul)
    if rieul:
        for find, repl in RIEUL_STEM_TENSE:
            add(find, repl, rieul)
    # words that begin with a form joined with a bound noun: 비틀거리다 (the stem is cut after the
    # bound noun, so that 비틀거려, 비틀거린 are kept too), 멀거니, 떨거지
    finds = {}
    for form, fw, w, verb in joined_words(gen.rows, entries, frequent):
        if not (w in TENSE_ANYWAY or w in earlier or any(w.startswith(t) for t in TENSE_ANYWAY)):
            finds[form + fw if verb else w] = form
    joined = []
    for find in sorted(finds, key=lambda f: (len(f), f)):
        if not any(find.startswith(done.strip()) for done, _ in joined):
            add(f" {find}", f" {finds[find]}|{find[len(finds[find]):]}", joined)
    return contained, rieul, joined


def render_protection(contained, rieul, joined):
    out = [GENERATED_MARK + " with the future forms of NouonRFuture.txt; do not edit below this line:",
           "# run the script again instead (it keeps everything above)."]
    if contained:
        out.append("# --- words that contain a future form written for all verbs of an ending (아줄 in 동아줄) ---")
        out += [f'1,"{a}","{b}"' for a, b in contained]
    if rieul:
        out.append("# --- ㄹ-stems before the plain endings -지, -게, -거나, -거든: 힘들지만, 힘들게 (not the future"
                   " 힘들 + 지, 게);")
        out.append("# -ㄹ지 before 모르다 is the future form and is read tense here (힘들지도 모른다 [힘들찌도]) ---")
        out += [f'1,"{a}","{b}"' for a, b in rieul]
    if joined:
        out.append("# --- words that begin with a future form and a bound noun by accident: 비틀거리다 is not 비틀 + 거"
                   " ---")
        out += [f'1,"{a}","{b}"' for a, b in joined]
    return out


def split_generated(path):
    lines = read_list(path).split("\n")
    while lines and lines[-1] == "":
        lines.pop()
    cut = next((i for i, l in enumerate(lines) if l.startswith(GENERATED_MARK)), len(lines))
    return lines[:cut]


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--dic", type=pathlib.Path, default=DICTIONARY)
    ap.add_argument("--tables", type=pathlib.Path, default=DEFAULT_TBL)
    ap.add_argument("--report", type=pathlib.Path)
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args(argv)

    if not args.dic.exists():
        print(f"{args.dic} is missing: install hunspell-ko (scripts/setup.sh)", file=sys.stderr)
        return 77 if args.check else 2
    entries = load_dictionary(args.dic)
    stems = read_stems(entries)
    others = other_words(entries)
    frequent = frequent_words(args.tables)
    future_path = args.tables / "NouonRFuture.txt"
    protect_path = args.tables / "TempProtect.txt"
    hand = split_generated(future_path)
    gen = Generator(stems, others, parse_form_rows(hand), frequent).run()
    future = "\n".join(hand + render(gen.rows)) + "\n"
    count = sum(len(v) for v in gen.rows.values())
    protect_hand = split_generated(protect_path)
    hand_keys = [next(csv.reader([l]))[1] for l in protect_hand if l.startswith("1,")]
    earlier = list_keys(args.tables, ["KoyuGosei.txt", "NouonSetsubiji.txt", "NouonKanjigo.txt"])
    contained, rieul, joined = protection_rows(gen, stems, entries, frequent, hand_keys, earlier)
    protect = "\n".join(protect_hand + render_protection(contained, rieul, joined)) + "\n"

    if args.report:
        with open(args.report, "w", encoding="utf-8") as r:
            r.write(f"{len(stems)} stems; {count} forms written\n")
            for name, _ in FAMILIES:
                r.write(f"  {name}: {len(gen.rows[name])}\n")
            r.write(f"TempProtect.txt: {len(contained)} + {len(rieul)} + {len(joined)} rows\n")
            r.write("\n== left out\n")
            for form, why in sorted(gen.left_out):
                r.write(f"{form}\t{why}\n")
            r.write("\n== rows for all verbs of an ending, and the words that contain them\n")
            for form, words in gen.protected:
                r.write(f"{form}\t{words}\n")
            r.write("\n== joined with a word of NouonRFrequent.txt, the start of a word\n")
            for form, fw, w, verb in joined_words(gen.rows, entries, frequent):
                r.write(f"{form}+{fw}\t{w}{'다' if verb else ''}\n")
    if args.check:
        stale = [p for p, t in ((future_path, future), (protect_path, protect)) if read_list(p) != t]
        for p in stale:
            print(f"{p} is not what {pathlib.Path(__file__).name} writes; run it again", file=sys.stderr)
        return 1 if stale else 0
    write_list(future_path, future)
    write_list(protect_path, protect)
    print(f"{future_path}: {count} generated forms; {protect_path}: "
          f"{len(contained) + len(rieul) + len(joined)} generated rows")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

// Whole sentences as a learner pastes them, read with the word lists that ship
// in data/Tbl: punctuation, particles, endings and the words people write
// most. Each reading is the standard one in this program's spelling (ㅎ after
// ㄴ falls silent, words joined where the sounds meet across a space: 할 수 ->
// 할쑤). A wrong row in a list, or a rule that stops at a mark, shows here.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "driver.h"
#include "test_support.h"

namespace sorimal {
namespace {

using test::U8;

class SentenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitEngine();
    test::UseTableFolder(std::filesystem::path(SORIMAL_SOURCE_DATA_DIR) / "Tbl");
  }
};

struct SentenceCase {
  const char16_t* in;
  const char* reading;
};

// Reads each sentence; a failure names the input and the calling line.
void ExpectReadings(const std::vector<SentenceCase>& cases, int line = __builtin_LINE()) {
  for (const auto& c : cases) {
    std::u16string mid, sorih, ipa, kana;
    GetPronun(true, c.in, mid, sorih, ipa, kana);
    EXPECT_EQ(U8(sorih), c.reading) << "input: " << U8(c.in) << " (case table at line " << line << ")"
                                    << (HyojunFlg ? " in the standard mode" : "");
  }
}

// Greetings and everyday talk: liaison into particles and endings, nasalized
// -습니다, palatalization, aspiration by ㅎ, tense consonants after stems.
TEST_F(SentenceTest, EverydayTalk) {
  ExpectReadings(
      {
          {u"안녕하세요.", "안녕하세요."},
          {u"만나서 반갑습니다.", "만나서 반갑씀니다."},
          {u"감사합니다!", "감사함니다!"},
          {u"이름이 뭐예요?", "이르미 뭐예요?"},
          {u"저는 일본 사람입니다.", "저는 일본 사라밈니다."},
          {u"한국어를 공부하고 있어요.", "한구거를 공부하고 이써요."},
          {u"오늘 날씨가 정말 좋네요.", "오늘 날씨가 정말 존네요."},
          {u"학교에 갑니다.", "학꾜에 감니다."},
          {u"책을 읽고 있습니다.", "채글 일꼬 읻씀니다."},
          {u"밥을 먹었어요.", "바블 머거써요."},
          {u"같이 갈까요?", "가치 갈까요?"},
          {u"길이 막혀서 늦었어요.", "기리 마켜서 느저써요."},
          {u"꽃이 예뻐요.", "꼬치 예뻐요."},
          {u"값이 너무 비싸요.", "갑씨 너무 비싸요."},
          {u"닭고기를 좋아해요.", "닥꼬기를 조아해요."},
          {u"옷을 입어 보세요.", "오슬 이버 보세요."},
          {u"창문을 닫아 주세요.", "창무늘 다다 주세요."},
          {u"여기 앉으세요.", "여기 안즈세요."},
          {u"시간이 없어요.", "시가니 업써요."},
          {u"맛있는 음식을 먹고 싶어요.", "마신는 음시글 먹꼬 시퍼요."},
          {u"문을 열어 주세요!", "무늘 여러 주세요!"},
          {u"괜찮아요?", "괜차나요?"},
          {u"물이 끓고 있어요.", "무리 끌코 이써요."},
          {u"넓고 깨끗한 방이에요.", "널꼬 깨끄탄 방이에요."},
          {u"굳이 그럴 필요는 없어요.", "구지 그럴 피료는 업써요."},
          {u"몇 시에 만날까요?", "멷씨에 만날까요?"},
          {u"저는 커피를 마시지 않아요.", "저는 커피를 마시지 아나요."},
          {u"결혼식에 가야 해요.", "결혼시게 가야 해요."},
          {u"네, 알겠습니다.", "네, 알겓씀니다."},
          {u"아니요, 괜찮습니다.", "아니요, 괜찬씀니다."},
          {u"옷, 안경, 가방을 챙기세요.", "옫, 안경, 가방을 챙기세요."},
          // a promise in -ㄹ게 before ! is tense, the adverb 잘게 (finely) is not;
          // 일 after an adnominal form takes an inserted ㄴ
          {u"지금 갈게!", "지금 갈께!"},
          {u"고기를 잘게 썰어요.", "고기를 잘게 써러요."},
          {u"할 일이 많아요.", "할리리 마나요."},
          {u"무슨 일이 있어요?", "무슨니리 이써요?"},
      });
}

// Messages of a program: -ㄹ 수 없다, ㄴ + ㄹ read ㄴㄴ in 입력란 and 확인란,
// ㄴ inserted in 동영상, tense Sino-Korean syllables.
TEST_F(SentenceTest, InterfaceMessages) {
  ExpectReadings(
      {
          {u"파일을 저장할 수 없습니다.", "파이를 저장할쑤 업씀니다."},
          {u"설정을 변경하시겠습니까?", "설쩡을 변경하시겓씀니까?"},
          {u"암호가 일치하지 않습니다.", "암호가 일치하지 안씀니다."},
          {u"선택한 항목을 삭제합니다.", "선태칸 항모글 삭쩨함니다."},
          {u"입력란에 이메일 주소를 입력하세요.", "임녕나네 이메일 주소를 임녀카세요."},
          {u"확인란을 선택하십시오.", "화긴나늘 선태카십씨오."},
          {u"동영상을 재생할 수 없습니다.", "동녕상을 재생할쑤 업씀니다."},
          {u"네트워크에 연결하지 못했습니다.", "네트워크에 연결하지 모탣씀니다."},
          {u"읽기 전용 파일입니다.", "일끼 저뇽 파이림니다."},
          {u"주의: 이 작업은 되돌릴 수 없습니다.", "주이: 이 자거븐 되돌릴쑤 업씀니다."},
          {u"부주의로 파일이 삭제되었습니다.", "부주이로 파이리 삭쩨되얻씀니다."},
      });
}

// 의: the particle is read 에, a word that ends in 의 keeps [이] before a
// space, a particle or a mark.
TEST_F(SentenceTest, WordsEndingInWi) {
  ExpectReadings(
      {
          {u"우리나라의 역사를 배워요.", "우리나라에 역싸를 배워요."},
          {u"회의는 내일 오후 세 시입니다.", "회이는 내일 오후 세 시임니다."},
          {u"회의 시간이 바뀌었습니다.", "회이 시가니 바뀌얻씀니다."},
          {u"민주주의는 중요합니다.", "민주주이는 중요함니다."},
          {u"과거의 기록을 찾습니다.", "과거에 기로글 찯씀니다."},
          {u"다음 강의 자료를 보세요.", "다음 강이 자료를 보세요."},
          {u"강의 자료를 내려받으세요.", "강이 자료를 내려바드세요."},
          {u"임의 값을 입력하세요.", "이미 갑쓸 임녀카세요."},
          // -주의 after a first part that is itself read tense or kept apart
          {u"실증주의 철학을 공부합니다.", "실쯩주이 철하글 공부함니다."},
          {u"물질주의, 획일주의!", "물찔주이, 회길주이!"},
          {u"제일주의", "제일주이"},
      });
}

// Families of the word lists: ㄴ insertion in compounds, compound verbs whose
// last stem ends in ㄴ/ㅁ/ㄵ, and a final before 없다 that moves in its
// reduced form.
TEST_F(SentenceTest, CompoundFamilies) {
  ExpectReadings(
      {
          {u"동유럽으로 여행을 떠났어요.", "동뉴러브로 여행을 떠나써요."},
          {u"양옆을 잘 보세요.", "양녀플 잘 보세요."},
          {u"일광욕을 즐겨요.", "일광뇨글 즐겨요."},
          {u"낯익은 얼굴이네요.", "난니근 얼구리네요."},
          {u"불이익이 없도록 하겠습니다.", "불리이기 업또로카겓씀니다."},
          {u"그는 눈을 감고 생각했다.", "그는 누늘 감꼬 생가캗따."},
          {u"아이를 꼭 껴안았다.", "아이를 꼭 껴아낟따."},
          {u"살아남은 사람은 없었다.", "사라나믄 사라믄 업썯따."},
          {u"끝없는 이야기.", "끄덤는 이야기."},
          {u"버릇없이 굴지 마세요.", "버르덥씨 굴지 마세요."},
          {u"정말 맛없다!", "정말 마덥따!"},
          {u"출장길에 올랐다.", "출짱끼레 올랃따."},
          {u"철두철미하게 준비했다.", "철뚜철미하게 준비핻따."},
      });
}

// A word after a final is joined to it where the sounds meet (각 한 → 가칸),
// but a word whose own reading needs its start keeps it: a word in 의 that is
// not the particle, and 물가, 한자 read tense only at the start of a word.
// Sino-Korean pairs read tense stay plain where the syllables belong to two
// words (파일 + 당 "per file", 단일 + 사용자).
TEST_F(SentenceTest, WordsNextToAJoin) {
  ExpectReadings(
      {
          {u"각 논의가 끝났습니다.", "강노니가 끈낟씀니다."},
          {u"첫 회의는 언제입니까?", "처퇴이는 언제임니까?"},
          {u"전국 물가가 올랐습니다.", "전국 물까가 올랃씀니다."},
          {u"각 한자의 뜻을 찾습니다.", "각 한짜에 뜨슬 찯씀니다."},
          {u"통합 한자 확장 영역을 씁니다.", "통합 한짜 확짱 영여글 씀니다."},
          {u"복합 문자를 입력합니다.", "보캄문짜를 임녀캄니다."},
          {u"파일당 페이지 수를 표시합니다.", "파일당 페이지 수를 표시함니다."},
          {u"단일사용자 모드로 실행합니다.", "다닐사용자 모드로 실행함니다."},
      });
}

// Stems in ㅎ before -습니다, -습니까, -소: ㅎ and ㅅ are read ㅆ. Everyday speech
// closes the syllable on [t] (좋습니다 [졷씀니다]); the standard pronunciation
// writes nothing of the ㅎ (좋습니다 [조씀니다]). ㄶ and ㅀ keep their ㄴ, ㄹ in
// both; an ㅅ final and a noun before 소 keep their [t].
TEST_F(SentenceTest, StemsInHBeforeSInBothModes) {
  const struct {
    const char16_t* in;
    const char *everyday, *standard;
  } cases[] = {
      {u"정말 좋습니다.", "정말 졷씀니다.", "정말 조씀니다."},
      {u"책을 책상 위에 놓습니다.", "채글 책쌍 위에 녿씀니다.", "채글 책쌍 위에 노씀니다."},
      {u"손이 천장에 닿소?", "소니 천장에 닫쏘?", "소니 천장에 다쏘?"},
      {u"그 사람이 좋소.", "그 사라미 졷쏘.", "그 사라미 조쏘."},
      {u"네, 그렇습니다.", "네, 그럳씀니다.", "네, 그러씀니다."},
      {u"요즘 어떻습니까?", "요즘 어떧씀니까?", "요즘 어떠씀니까?"},
      {u"사과가 빨갛습니다.", "사과가 빨갇씀니다.", "사과가 빨가씀니다."},
      {u"고양이가 새끼를 낳습니다.", "고양이가 새끼를 낟씀니다.", "고양이가 새끼를 나씀니다."},
      {u"벽돌을 쌓습니다.", "벽또를 싿씀니다.", "벽또를 싸씀니다."},
      {u"사람이 많습니다.", "사라미 만씀니다.", "사라미 만씀니다."},
      {u"저는 싫습니다.", "저는 실씀니다.", "저는 실씀니다."},
      {u"감기가 다 낫습니다.", "감기가 다 낟씀니다.", "감기가 다 낟씀니다."},
      {u"아이가 웃습니다.", "아이가 욷씀니다.", "아이가 욷씀니다."},
      {u"옷소매가 짧습니다.", "옫쏘매가 짤씀니다.", "옫쏘매가 짤씀니다."},
  };
  for (bool standard : {false, true}) {
    HyojunFlg = standard;
    for (const auto& c : cases) {
      std::u16string mid, sorih, ipa, kana;
      GetPronun(true, c.in, mid, sorih, ipa, kana);
      EXPECT_EQ(U8(sorih), standard ? c.standard : c.everyday)
          << "input: " << U8(c.in) << (standard ? " (standard)" : " (everyday)");
    }
  }
  HyojunFlg = false;
}

// After the future modifier -(으)ㄹ a plain ㄱ ㄷ ㅂ ㅅ ㅈ is read tense, for every
// verb and adjective: bound nouns written apart or together (할 것을, 챙길게,
// 좋아질거야), any noun after a space (이길 자신, 만날 사람), the irregular
// stems (추울, 들을, 나을, 그럴), ㄹ-stems (힘들 때) and auxiliary verbs
// (도와 줄, 이겨낼, 둘게). The second table holds what only looks like such a
// form: a noun in ㄹ (서울, 살, 알, 줄), the particle 을/를 after a noun or a
// digit read out (이를, 집을, 3을, 5를), a ㄹ-stem before a plain ending
// (힘들지만, 힘들게), and words that begin with a form and a bound noun by
// accident (비틀거리다, 멀거니); 필수, 졸지에 and 그럴듯하다 are read tense in
// their own right.
TEST_F(SentenceTest, FutureModifier) {
  ExpectReadings(
      {
          {u"할 것을 정했어요.", "할꺼슬 정해써요."},
          {u"갈 데가 없어요.", "갈떼가 업써요."},
          {u"할 수는 있어요.", "할쑤는 이써요."},
          {u"만날 사람이 있어요.", "만날 싸라미 이써요."},
          {u"내일 갈 거야.", "내일 갈꺼야."},
          {u"먹을 게 없어.", "머글 께 업써."},
          {u"할 줄 알아요?", "할쭐 아라요?"},
          {u"이길 수 있어.", "이길쑤 이써."},
          {u"이길 자신이 있어요.", "이길 짜시니 이써요."},
          {u"않을 자신이 있어요.", "아늘 짜시니 이써요."},
          {u"없을 자신이 없어요.", "업쓸 짜시니 업써요."},
          {u"챙길 게 많아요.", "챙길 께 마나요."},
          {u"반찬은 내가 챙길게.", "반차는 내가 챙길께."},
          {u"챙길 것이 많다.", "챙길꺼시 만타."},
          {u"살 게 없어요.", "살 께 업써요."},
          {u"잘될 거예요.", "잘될꺼예요."},
          {u"추울 때는 따뜻하게 입어요.", "추울 때는 따뜨타게 이버요."},
          {u"음악을 들을 수 있어요.", "으마글 드를쑤 이써요."},
          {u"감기는 곧 나을 거야.", "감기는 곤나을꺼야."},
          {u"그럴 줄 알았어.", "그럴쭐 아라써."},
          {u"모를 리가 없지.", "모를 리가 업찌."},
          {u"좋을 거예요.", "조을꺼예요."},
          {u"어릴 적 친구를 만났다.", "어릴 쩍 친구를 만낟따."},
          {u"시험을 치를 곳이 멀어요.", "시허믈 치를 꼬시 머러요."},
          {u"문을 닫을 시간이야.", "무늘 다들 씨가니야."},
          {u"누울 자리를 봐 가며 발을 뻗어라.", "누울 짜리를 봐 가며 바를 뻐더라."},
          {u"떨어질 것으로 보입니다.", "떠러질 꺼스로 보임니다."},
          {u"힘들 때 연락해.", "힘들 때 열라캐."},
          {u"힘들지도 몰라.", "힘들찌도 몰라."},
          // auxiliary verbs after -아/어, written together or apart
          {u"좋아질거야.", "조아질꺼야."},
          {u"나아질 거예요.", "나아질꺼예요."},
          {u"곧 깨끗해질 거야.", "곧 깨끄태질꺼야."},
          {u"해줄거야.", "해줄꺼야."},
          {u"도와줄게.", "도와줄께."},
          {u"도와 줄 사람이 없어요.", "도와 줄 싸라미 업써요."},
          {u"내가 사 줄게.", "내가 사 줄께."},
          {u"보여 줄 게 있어.", "보여 줄 께 이써."},
          {u"말씀드릴 게 있어요.", "말씀드릴 께 이써요."},
          {u"다 이겨낼 수 있어.", "다 이겨낼쑤 이써."},
          {u"꼭 기억해 둘게.", "꼭 기어캐 둘께."},
      });
  ExpectReadings(
      {
          {u"서울 사람이에요.", "서울 사라미에요."},
          {u"물 자국이 남았어요.", "물 자구기 나마써요."},
          {u"스무 살 생일 축하해.", "스무 살 생일 추카해."},
          {u"올 겨울은 춥대요.", "올 겨우른 춥때요."},
          {u"잘 가, 내일 봐.", "잘 가, 내일 봐."},
          {u"한 알 더 먹어.", "한 알 더 머거."},
          {u"줄 서서 기다리세요.", "줄 서서 기다리세요."},
          {u"한 줄 게시판을 봐요.", "한 줄 게시파늘 봐요."},
          {u"도형에 맞춰 줄 바꿈합니다.", "도형에 맏춰 줄 바꿈함니다."},
          {u"늘 감사합니다.", "늘 감사함니다."},
          {u"셀 서식을 지정합니다.", "셀 서시글 지정함니다."},
          {u"날 보고 웃었어.", "날 보고 우서써."},
          {u"책을 사다 줘.", "채글 사다 줘."},
          {u"여부를 지정합니다.", "여부를 지정함니다."},
          {u"이를 닦고 자.", "이를 닥꼬 자."},
          {u"이를 바탕으로 결정했다.", "이를 바탕으로 결쩡핻따."},
          {u"기를 쓰고 달렸다.", "기를 쓰고 달렫따."},
          {u"입을 다물고 있었다.", "이블 다물고 이썯따."},
          {u"물을 주다.", "무를 주다."},
          {u"집을 사다.", "지블 사다."},
          {u"빚을 지다.", "비즐 지다."},
          {u"그를 보고 놀랐다.", "그를 보고 놀랃따."},
          {u"사람들을 보다.", "사람드를 보다."},
          {u"주먹을 쥐다.", "주머글 쥐다."},
          {u"5를 선택하세요.", "오를 선태카세요."},
          {u"힘들지만 괜찮아.", "힘들지만 괜차나."},
          {u"힘들게 일했어요.", "힘들게 일해써요."},
          {u"낯설지 않은 얼굴이다.", "낟썰지 아는 얼구리다."},
          {u"만들거나 고치거나.", "만들거나 고치거나."},
          {u"비틀거리며 걸었다.", "비틀거리며 거럳따."},
          {u"멀거니 바라보았다.", "멀거니 바라보앋따."},
          {u"필수 항목을 입력하세요.", "필쑤 항모글 임녀카세요."},
          {u"졸지에 집을 잃었다.", "졸찌에 지블 이럳따."},
          {u"그럴듯한 이야기네.", "그럴뜨탄 이야기네."},
      });
  // Where the modes differ (ㅎ after a vowel or ㄴ), the future form reads the same.
  ExpectReadings({
      {u"내일 전화할게.", "내일 저놔할께."},
      {u"전화할 사람이 없어요.", "저놔할 싸라미 업써요."},
      {u"전혀 줄지 않았다.", "저녀 줄지 아낟따."},
      {u"3을 반환합니다.", "사믈 바놔남니다."},
  });
  HyojunFlg = true;  // InitEngine sets it back for the next test
  ExpectReadings({
      {u"내일 전화할게.", "내일 전화할께."},
      {u"전화할 사람이 없어요.", "전화할 싸라미 업써요."},
      {u"전혀 줄지 않았다.", "전혀 줄지 아낟따."},
      {u"3을 반환합니다.", "사믈 반환함니다."},
  });
}

// Numbers as learners paste them: dates, times, prices, ages, counts, phone
// numbers, percentages, ordinals, decimals. They are read out first, so the
// sound changes reach them like any word: 십육일 [심뉴길], 백만 [뱅만],
// 육십 [육씹], 삼십분 [삼십뿐], 아홉시 [아홉씨]. Names and codes keep their
// digits.
TEST_F(SentenceTest, Numbers) {
  ExpectReadings(
      {
          {u"2026년 1월 1일에 만나요.", "이처니심늉년 이뤌 이리레 만나요."},
          {u"생일은 6월 16일이에요.", "생이른 유월 심뉴기리에요."},
          {u"10월 9일은 한글날입니다.", "시월 구이른 한글라림니다."},
          {u"2026. 3. 15.(일)", "이처니심늉년 사뭘 시보일.(일)"},
          {u"1990년에 태어났어요.", "천구백꾸심녀네 태어나써요."},
          {u"회의는 오후 3시 30분에 시작합니다.", "회이는 오후 세시 삼십뿌네 시자캄니다."},
          {u"2시 2분에 만나요.", "두시 이부네 만나요."},
          {u"지금 9:30이에요.", "지금 아홉씨 삼십뿌니에요."},
          {u"기차는 07:05에 출발해요.", "기차는 일곱씨 오부네 출발해요."},
          {u"3시간 동안 기다렸어요.", "세시간 동안 기다려써요."},
          {u"이 사과는 1,000원이에요.", "이 사과는 처눠니에요."},
          {u"입장료는 15,000원이에요.", "입짱뇨는 마노처눠니에요."},
          {u"1,600원이에요.", "천뉵빼궈니에요."},
          {u"16,000원이에요.", "만뉵처눠니에요."},
          {u"할머니는 88세예요.", "할머니는 팔씹팔쎄예요."},
          {u"1만 원이에요.", "만 워니에요."},
          {u"인구는 100만 명이에요.", "인구는 뱅만 명이에요."},
          {u"예산은 1억 원입니다.", "예사는 이럭 워님니다."},
          {u"저는 20살이에요.", "저는 스무사리에요."},
          {u"학생이 25명 있어요.", "학쌩이 스물다선명 이써요."},
          {u"사과 3개와 배 5개를 샀어요.", "사과 세개와 배 다섣깨를 사써요."},
          {u"3~4개 주세요.", "세~네개 주세요."},
          {u"책 100권을 읽었어요.", "책 백꿔늘 일거써요."},
          {u"서울은 02-123-4567입니다.", "서우른 공이 이리삼 사오육치림니다."},
          {u"정답률은 60%예요.", "정담뉴른 육씹퍼센트예요."},
          {u"성공률이 3.5% 올랐어요.", "성공뉴리 삼저모퍼센트 올라써요."},
          {u"제1과를 공부합시다.", "제일과를 공부합씨다."},
          {u"온도는 -5도예요.", "온도는 마이너스오도예요."},
          {u"v1.2를 설치하세요.", "v1.2를 설치하세요."},
          {u"%1$s 파일이 없습니다.", "%1$s 파이리 업씀니다."},
          {u"오류 E951이 발생했습니다.", "오류 E951이 발쌩핻씀니다."},
      });
  // Where the modes differ: ㅎ after the ㄴ of a spelled-out number, 전화.
  ExpectReadings({
      {u"이번이 1,000회 공연이에요.", "이버니 처뇌 공여니에요."},
      {u"전화번호는 010-1234-5678이에요.", "저놔버노는 공일공 이리삼사 오육칠파리에요."},
  });
  HyojunFlg = true;  // InitEngine sets it back for the next test
  ExpectReadings({
      {u"이번이 1,000회 공연이에요.", "이버니 천회 공여니에요."},
      {u"전화번호는 010-1234-5678이에요.", "전화번호는 공일공 이리삼사 오육칠파리에요."},
  });
}

// Texts of several lines, as pasted from a list of messages or of words: a
// line break ends a word like a space, and nothing is read across it. A word
// starting a line is read as a word start (1월 read out, 의 kept, the kana of
// a tense consonant without its ッ), a final ending a line stays there (첫⏎회의
// is not 처퇴이, 할⏎수 not 할쑤), and the line breaks come back as typed.
TEST_F(SentenceTest, LinesOfAText) {
  const struct {
    const char16_t* in;
    const char* reading;
    const char* kana;
  } kCases[] = {
      {u"1월에 만나요.\n1월에 만나요.", "이뤄레 만나요.\n이뤄레 만나요.", "イルォレ マンナヨ.\nイルォレ マンナヨ."},
      {u"읽기 전용 파일입니다.\r\n의존성 확인 중\r\n파일을 저장할 수 없습니다",
       "일끼 저뇽 파이림니다.\r\n의존썽 화긴 중\r\n파이를 저장할쑤 업씀니다",
       "イㇽッキ チョニョン パʰイリㇺニダ.\r\nウィジョンソン ファギン チュン\r\nパʰイルㇽ チョジャンハㇽッス オプッスㇺニダ"},
      {u"까치\n꿈\n떡\n빵\n싸요\n짜요", "까치\n꿈\n떡\n빵\n싸요\n짜요", "カチʰ\nクㇺ\nトㇰ\nパン\nサヨ\nチャヨ"},
      {u"옷\n안경\n꽃\n잎", "옫\n안경\n꼳\n입", "オッ\nアンギョン\nコッ\nイプ"},
      {u"첫\n회의\n\n\n첫 회의", "첟\n회이\n\n\n처퇴이", "チʰョッ\nフェイ\n\n\nチʰョテʰイ"},
      {u"할\n수 있어요\n할 수 있어요", "할\n수 이써요\n할쑤 이써요", "ハㇽ\nス イッソヨ\nハㇽッス イッソヨ"},
      {u"암호가 일치하지 않습니다\r암호가 일치하지 않습니다.\r", "암호가 일치하지 안씀니다\r암호가 일치하지 안씀니다.\r",
       "アㇺホガ イㇽチʰハジ アンスㇺニダ\rアㇺホガ イㇽチʰハジ アンスㇺニダ.\r"},
      {u"\n\n같이 갈까요?\n", "\n\n가치 갈까요?\n", "\n\nカチʰ カㇽッカヨ?\n"},
  };
  for (const auto& c : kCases) {
    std::u16string mid, sorih, ipa, kana;
    GetPronun(true, c.in, mid, sorih, ipa, kana);
    EXPECT_EQ(U8(sorih), c.reading) << "input: " << U8(c.in);
    EXPECT_EQ(U8(kana), c.kana) << "input: " << U8(c.in);
  }
}

}  // namespace
}  // namespace sorimal

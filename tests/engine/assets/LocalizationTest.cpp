/*
 * Checks that Localization reads tab-separated term files, switches language, and keeps the old
 * texts when a file is bad. The fixture writes small English and French files, sets their
 * directory and starts in English. Listeners are called during a successful SetLanguage, after the
 * new texts are in place. The last test reads the real locale directory instead.
 */
#include "AssetsTestSupport.h"

#include "engine/assets/Localization.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct LocaleFixture : ::testing::Test {
    assets_test::TempContent content;
    Localization locale;

    void SetUp() override {
        // The comment line and the blank line must be skipped. The doubled backslash puts a
        // backslash and an n into the file, which Get returns as a real line break.
        content.Write("locale/en.tsv", "// comment\nGeneral/Level\tLevel\n\nHandPanel/Info\tReach *\\nnow\n");
        content.Write("locale/fr.tsv", "General/Level\tNiveau\nHandPanel/Info\tAtteins *\n");
        locale.SetDirectory(content.Root() + "/locale");
        ASSERT_TRUE(locale.SetLanguage("en"));
    }
};

}  // namespace

TEST_F(LocaleFixture, TermsReadInTheCurrentLanguage) {
    EXPECT_EQ(locale.Get("General/Level"), "Level");
    EXPECT_EQ(locale.Get("HandPanel/Info"), "Reach *\nnow");
    EXPECT_EQ(locale.AvailableLanguages(), (std::vector<std::string>{"en", "fr"}));
}

TEST_F(LocaleFixture, AMissingTermReturnsItselfAndIsLoggedOnce) {
    LogCapture log;
    EXPECT_EQ(locale.Get("No/Such"), "No/Such");
    EXPECT_EQ(locale.Get("No/Such"), "No/Such");
    // Two lookups, one log entry: a term missing from a text drawn every frame would otherwise
    // flood the log.
    EXPECT_EQ(log.Count("No/Such"), 1);
}

TEST_F(LocaleFixture, ChangingLanguageNotifiesListenersAndBadFilesKeepTheOldTexts) {
    std::vector<std::string> notices;
    // The listener looks a term up itself, so a notice of "fr:Niveau" proves the texts were
    // swapped before the call.
    int id = locale.AddListener([&](const std::string& language) { notices.push_back(language + ":" + locale.Get("General/Level")); });
    ASSERT_TRUE(locale.SetLanguage("fr"));
    EXPECT_EQ(notices, (std::vector<std::string>{"fr:Niveau"}));

    content.Write("locale/xx.tsv", "General/Level\tA\nno tab here\nGeneral/Level\tB\n");
    ContentErrors errors;
    EXPECT_FALSE(locale.SetLanguage("xx", errors));
    EXPECT_TRUE(errors.Contains("xx.tsv: line 2: expected term<TAB>text"));
    EXPECT_TRUE(errors.Contains("xx.tsv: line 3: term 'General/Level' repeats line 1"));
    EXPECT_EQ(locale.Language(), "fr");
    EXPECT_EQ(locale.Get("General/Level"), "Niveau");

    locale.RemoveListener(id);
    locale.SetLanguage("en");
    // Still the one notice from French: the failed switch sent none, and the listener was gone
    // before the switch to English.
    EXPECT_EQ(notices.size(), 1u);
}

TEST(LocaleContent, EnglishHasTheInterfaceTerms) {
    Localization locale;
    locale.SetDirectory(Resources::Global().LocaleDirectory());
    ASSERT_TRUE(locale.SetLanguage("en"));
    for (const char* term : {"General/Level", "General/Range", "General/Speed", "General/Diamond", "General/Loading",
                             "HandPanel/Info"}) {
        SCOPED_TRACE(term);
        EXPECT_TRUE(locale.Has(term));
    }
    EXPECT_NE(locale.Get("HandPanel/Info").find('*'), std::string::npos) << "the code fills in the level";
}

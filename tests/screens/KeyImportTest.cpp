// Importing key files in the tab "Identity", and which of them read as encrypted.
#include "SettingsBench.h"
#include "platform/posix/PosixFileSystem.h"
#include "screens/settings/KeyEncryption.h"
#include "screens/settings/PassphraseSheet.h"
#include "support/TemporaryFolder.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fernwick::tests {
namespace {

class KeyImport : public testing::Test {
protected:
    KeyImport() { bench.open(SettingsTab::identity); }

    IdentitySettingsView& tab() { return bench.find<IdentitySettingsView>("identityTab"); }
    PassphraseSheet* sheet() { return bench.look<PassphraseSheet>("passphraseSheet"); }
    void addFile(const char* path, const std::string& content) { bench.files.files[path] = {content, 0600}; }

    SettingsBench bench;
};

TEST_F(KeyImport, ThePanelAsksForKeyFiles) {
    bench.click("importKeyButton");
    ASSERT_EQ(bench.panels.requests.size(), 1U);
    const auto& request = bench.panels.requests.front();
    EXPECT_EQ(request.title, "Select SSH Private Key");
    EXPECT_EQ(request.message, "Select private key file (id_rsa, id_ed25519, .pem, etc.)");
    EXPECT_EQ(request.folder, "/home/someone/.ssh");
    EXPECT_FALSE(request.kind);
    bench.click("importKeyButton"); // one panel at a time
    EXPECT_EQ(bench.panels.requests.size(), 1U);
}

TEST_F(KeyImport, EachFileBecomesAKey) {
    bench.import({"/k/id_ed25519", "/k/work/deploy.pem"});
    ASSERT_EQ(bench.keys.keys().size(), 2U);
    const auto& key = bench.keys.keys().back();
    EXPECT_EQ(key.name, "deploy.pem");
    EXPECT_EQ(key.path, "/k/work/deploy.pem");
    EXPECT_EQ(key.comment, "");
    EXPECT_EQ(key.addedAt, bench.clock.now());
    EXPECT_NE(key.id, bench.keys.keys().front().id);
    EXPECT_EQ(KeyManager(bench.defaults).keys(), bench.keys.keys()); // saved
    EXPECT_EQ(bench.find<KeyTable>("keyTable").model()->rowCount(), 2);
    EXPECT_FALSE(tab().selectedKeyID());
}

TEST_F(KeyImport, ADismissedPanelDoesNothing) {
    bench.import({});
    EXPECT_TRUE(bench.keys.keys().empty());
    bench.import({"/k/id_rsa"}); // and asks again
    EXPECT_EQ(bench.keys.keys().size(), 1U);
}

TEST_F(KeyImport, AnEncryptedKeyLeadsStraightToItsPassphrase) {
    addFile("/k/id_rsa", SettingsBench::kEncryptedKey);
    bench.import({"/k/id_rsa"});
    ASSERT_EQ(bench.keys.keys().size(), 1U);
    EXPECT_EQ(tab().selectedKeyID(), bench.keys.keys().front().id);
    EXPECT_TRUE(bench.find<KeyTable>("keyTable").selectionModel()->isRowSelected(0));
    ASSERT_NE(sheet(), nullptr);
    EXPECT_TRUE(sheet()->isVisible());
    EXPECT_EQ(sheet()->key(), bench.keys.keys().front());
}

TEST_F(KeyImport, AFileThatCannotBeReadOpensNothing) {
    bench.import({"/k/missing"});
    EXPECT_EQ(bench.keys.keys().size(), 1U);
    EXPECT_FALSE(tab().selectedKeyID());
    EXPECT_EQ(sheet(), nullptr);
}

TEST_F(KeyImport, OfSeveralEncryptedKeysTheLastWins) {
    addFile("/k/first", SettingsBench::kEncryptedKey);
    addFile("/k/second", "-----BEGIN ENCRYPTED PRIVATE KEY-----\n");
    addFile("/k/plain", "-----BEGIN PRIVATE KEY-----\n");
    bench.import({"/k/first", "/k/second", "/k/plain"});
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->key().path, "/k/second");
    EXPECT_EQ(tab().selectedKeyID(), bench.keys.keys()[1].id);
    EXPECT_EQ(bench.window().findChildren<PassphraseSheet*>().size(), 1);
}

TEST_F(KeyImport, AKnownPathIsNotAddedAgain) {
    const auto key = bench.addKey("/k/id_rsa", "plain");
    bench.chooseRow("keyTable", 0);
    bench.import({"/k/id_rsa"});
    EXPECT_EQ(bench.keys.keys(), std::vector{key});
    EXPECT_EQ(tab().selectedKeyID(), key.id);
}

TEST_F(KeyImport, AKnownEncryptedPathSelectsAnIdThatNothingHas) {
    const auto key = bench.addKey("/k/id_rsa", SettingsBench::kEncryptedKey);
    bench.chooseRow("keyTable", 0);
    bench.import({"/k/id_rsa"});
    EXPECT_EQ(bench.keys.keys(), std::vector{key});
    ASSERT_TRUE(tab().selectedKeyID());
    EXPECT_NE(tab().selectedKeyID(), key.id);
    EXPECT_FALSE(bench.find<KeyTable>("keyTable").selectionModel()->hasSelection());
    EXPECT_EQ(bench.text("emptyTitle"), "No key selected");
    EXPECT_TRUE(bench.find<QWidget>("emptyState").isVisible());
    // There is no key of that id to ask a passphrase for, and none is stored where nobody would look for it.
    EXPECT_EQ(sheet(), nullptr);
    bench.click("removeKeyButton");
    EXPECT_EQ(bench.keys.keys(), std::vector{key});
    EXPECT_FALSE(tab().selectedKeyID());
}

TEST_F(KeyImport, AnAnswerAfterTheWindowHasGoneIsIgnored) {
    bench.click("importKeyButton");
    bench.window().close();
    bench.settle();
    bench.panels.answerFiles({"/k/id_rsa"});
    EXPECT_TRUE(bench.keys.keys().empty());
}

TEST_F(KeyImport, AThousandFilesAskTheKeychainOnceAtTheMost) {
    bench.addKey("/k/selected");
    bench.chooseRow("keyTable", 0);
    bench.secrets.calls.clear();
    std::vector<std::string> paths;
    for (int number = 0; number < 1000; ++number) {
        paths.push_back("/k/key" + std::to_string(number));
    }
    bench.import(paths);
    EXPECT_EQ(bench.keys.keys().size(), 1001U);
    EXPECT_EQ(bench.secrets.calls.size(), 1U);
}

TEST(KeyEncryption, GoesByTheWordsInTheText) {
    struct Row {
        const char* name;
        std::string content;
        bool encrypted;
    };
    const std::vector<Row> rows{
        {"header", "-----BEGIN RSA PRIVATE KEY-----\nProc-Type: 4,ENCRYPTED\nDEK-Info: x\n", true},
        {"label", "-----BEGIN ENCRYPTED PRIVATE KEY-----\nMII\n", true},
        {"the word alone", "ENCRYPTED", true},
        {"another case", "Proc-Type: 4,encrypted", false},
        {"OpenSSH's own format",
         "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAACmFlczI1Ni1jdHI=\n", false},
        {"not UTF-8", "ENCRYPTED \xff", false},
        {"after a NUL", std::string("a\0ENCRYPTED", 11), true},
        {"empty", "", false},
    };
    fakes::FakeFileSystem files;
    for (const auto& row : rows) {
        files.files["/key"] = {row.content, 0600};
        EXPECT_EQ(readsAsEncrypted(files, "/key"), row.encrypted) << row.name;
    }
    files.unreadable.insert("/key");
    EXPECT_FALSE(readsAsEncrypted(files, "/key"));
    EXPECT_FALSE(readsAsEncrypted(files, "/missing"));
}

TEST(KeyEncryption, WhatIsNoFileHoldsNobodyUp) {
    platform::PosixFileSystem files;
    fakes::TemporaryFolder folder;
    const std::string pipe = folder / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(readsAsEncrypted(files, pipe));
    EXPECT_FALSE(readsAsEncrypted(files, "/dev/zero"));
    EXPECT_FALSE(readsAsEncrypted(files, folder.path()));
}

} // namespace
} // namespace fernwick::tests

// The tab "Identity": the table, importing, removing, and the details of the selected key.
#include "SettingsBench.h"
#include "catalogue/TunnelStore.h"
#include "screens/settings/KeyTableModel.h"
#include "support/RecordWriter.h"
#include "support/RelativeDate.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace fernwick::tests {
namespace {

class Identity : public testing::Test {
protected:
    void open() { bench.open(SettingsTab::identity); }
    IdentitySettingsView& tab() { return bench.find<IdentitySettingsView>("identityTab"); }
    KeyTable& table() { return bench.find<KeyTable>("keyTable"); }
    QAbstractItemModel& model() { return *table().model(); }
    bool shows(const char* name) { return bench.find<QWidget>(name).isVisible(); }

    std::string cell(int row, int column, int role = Qt::DisplayRole) {
        return model().index(row, column).data(role).toString().toStdString();
    }

    [[nodiscard]] long keychainReads() const {
        return std::ranges::count_if(bench.secrets.calls,
                                     [](const auto& call) { return call.starts_with("copyMatching"); });
    }

    SettingsBench bench;
};

TEST_F(Identity, ListsTheKeysByNameAndPath) {
    bench.addKey("/k/id_rsa", SettingsBench::kEncryptedKey);
    bench.addKey("/k/plain", "-----BEGIN OPENSSH PRIVATE KEY-----");
    open();
    ASSERT_EQ(model().rowCount(), 2);
    ASSERT_EQ(model().columnCount(), 2);
    EXPECT_EQ(model().headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(model().headerData(1, Qt::Horizontal).toString(), QStringLiteral("Path"));
    EXPECT_EQ(cell(0, 0), "id_rsa");
    EXPECT_EQ(cell(0, 1), "/k/id_rsa");
    EXPECT_EQ(cell(0, 0, Qt::AccessibleTextRole), "id_rsa, encrypted");
    EXPECT_EQ(cell(1, 0, Qt::AccessibleTextRole), "plain");
    EXPECT_GE(table().minimumWidth(), 280);
    EXPECT_GE(table().minimumHeight(), 200);
    EXPECT_EQ(table().selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(tab().selectedKeyID());
}

TEST_F(Identity, SaysWhatItIsFor) {
    open();
    const auto labels = tab().findChildren<QLabel*>();
    EXPECT_TRUE(std::ranges::any_of(labels, [](const QLabel* label) {
        return label->text() ==
               QStringLiteral("Import private keys or certificates to use for SSH authentication.");
    }));
    EXPECT_EQ(bench.text("emptyTitle"), "No key selected");
    EXPECT_TRUE(shows("emptyState"));
}

TEST_F(Identity, ReadsAKeysFileOnceHoweverOftenItsRowIsPainted) {
    bench.addKey("/k/id_rsa", SettingsBench::kEncryptedKey);
    int reads = 0;
    bench.files.onRead = [&](const std::string& /*path*/) { ++reads; };
    open();
    for (int time = 0; time < 3; ++time) {
        bench.window().grab();
    }
    EXPECT_EQ(reads, 1);
    bench.files.files["/k/id_rsa"].bytes = "plain now";
    bench.turnTo(SettingsTab::general);
    bench.turnTo(SettingsTab::identity);
    EXPECT_EQ(cell(0, 0, Qt::AccessibleTextRole), "id_rsa"); // looked at anew
}

TEST_F(Identity, SelectingAKeyShowsItsDetails) {
    bench.addKey("/k/id_rsa");
    const auto key = bench.addKey("/home/someone/.ssh/my_ed25519");
    open();
    bench.chooseRow("keyTable", 1);
    EXPECT_EQ(tab().selectedKeyID(), key.id);
    EXPECT_TRUE(shows("keyDetails"));
    EXPECT_EQ(bench.find<QWidget>("keyDetails").findChild<QLabel*>(QStringLiteral("sectionTitle"))->text(),
              QStringLiteral("Key Details"));
    EXPECT_EQ(bench.text("value:Name"), "my_ed25519");
    EXPECT_EQ(bench.text("value:Type"), "Ed25519");
    EXPECT_EQ(bench.text("value:Path"), "/home/someone/.ssh/my_ed25519");
    EXPECT_EQ(bench.text("value:Added"), support::RelativeDateFormatter().text(key.addedAt, bench.clock.now()));
}

TEST_F(Identity, RevealsTheKeysFile) {
    bench.addKey("/k/id_rsa");
    open();
    bench.chooseRow("keyTable", 0);
    EXPECT_EQ(bench.find<QPushButton>("revealButton").text(), QStringLiteral("Reveal in Finder"));
    bench.click("revealButton");
    EXPECT_EQ(bench.desktop.revealed, std::vector<std::string>{"/k/id_rsa"});
}

TEST_F(Identity, TellsWhetherThereIsAPassphrase) {
    const auto key = bench.addKey("/k/id_rsa");
    bench.addKey("/k/other");
    bench.savePassphrase(key, "sesame");
    open();
    bench.chooseRow("keyTable", 0);
    EXPECT_EQ(bench.text("passphraseState"), "Passphrase saved");
    EXPECT_EQ(bench.text("passphraseAdvice"),
              "Passphrase stored securely in Keychain. SSH will use it automatically.");
    EXPECT_TRUE(shows("changePassphraseButton"));
    EXPECT_TRUE(shows("removePassphraseButton"));
    EXPECT_FALSE(shows("setPassphraseButton"));
    bench.chooseRow("keyTable", 1);
    EXPECT_EQ(bench.text("passphraseState"), "No passphrase");
    EXPECT_EQ(bench.text("passphraseAdvice"),
              "If your private key is encrypted with a passphrase, add it here.");
    EXPECT_TRUE(shows("setPassphraseButton"));
    EXPECT_FALSE(shows("changePassphraseButton"));
    EXPECT_FALSE(shows("removePassphraseButton"));
}

TEST_F(Identity, TheKeychainIsAskedOnceForEachKeyThatIsShown) {
    bench.addKey("/k/id_rsa");
    bench.addKey("/k/other");
    open();
    EXPECT_EQ(keychainReads(), 0);
    bench.chooseRow("keyTable", 0);
    bench.window().grab();
    EXPECT_EQ(keychainReads(), 1);
    bench.chooseRow("keyTable", 1);
    EXPECT_EQ(keychainReads(), 2);
    bench.turnTo(SettingsTab::general);
    bench.addKey("/k/third");
    EXPECT_EQ(keychainReads(), 2); // not for what nobody sees
}

TEST_F(Identity, AKeychainThatFailsReadsAsNoPassphrase) {
    bench.savePassphrase(bench.addKey("/k/id_rsa"), "x");
    bench.secrets.failure = platform::KeychainError::locked;
    open();
    bench.chooseRow("keyTable", 0);
    EXPECT_EQ(bench.text("passphraseState"), "No passphrase");
}

TEST_F(Identity, RemovingThePassphraseDrawsTheDetailsAnew) {
    const auto key = bench.addKey("/k/id_rsa");
    bench.savePassphrase(key, "sesame");
    open();
    bench.chooseRow("keyTable", 0);
    int updates = 0;
    const auto updated = bench.keys.changed.connect([&] { ++updates; });
    bench.find<QWidget>("removePassphraseButton").setFocus();
    bench.click("removePassphraseButton");
    EXPECT_EQ(bench.passphrase(key.id), "(none)");
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(bench.text("passphraseState"), "No passphrase");
    EXPECT_EQ(bench.keys.keys(), std::vector{key});
    EXPECT_EQ(bench.window().focusWidget()->objectName(), QStringLiteral("setPassphraseButton"));
}

TEST_F(Identity, RemoveTakesTheKeyAndItsPassphraseWithoutAsking) {
    const auto key = bench.addKey("/k/id_rsa");
    const auto other = bench.addKey("/k/other");
    bench.savePassphrase(key, "sesame");
    open();
    EXPECT_FALSE(bench.find<QWidget>("removeKeyButton").isEnabled());
    bench.chooseRow("keyTable", 0);
    bench.find<QWidget>("removeKeyButton").setFocus();
    bench.click("removeKeyButton");
    EXPECT_EQ(bench.keys.keys(), std::vector{other});
    EXPECT_EQ(bench.passphrase(key.id), "(none)");
    EXPECT_FALSE(tab().selectedKeyID());
    EXPECT_FALSE(table().selectionModel()->hasSelection());
    EXPECT_TRUE(shows("emptyState"));
    EXPECT_FALSE(bench.find<QWidget>("removeKeyButton").isEnabled());
    EXPECT_EQ(bench.window().focusWidget(), &table());
    EXPECT_EQ(bench.window().findChild<QDialog*>(), nullptr);
}

TEST_F(Identity, ARemovedKeyStaysInTheTunnelsThatReferToIt) {
    const auto key = bench.addKey("/k/id_rsa");
    TunnelStore store(bench.defaults, bench.clock);
    Tunnel tunnel = store.tunnels().front();
    tunnel.identityKeyID = key.id;
    store.update(tunnel);
    open();
    bench.chooseRow("keyTable", 0);
    bench.click("removeKeyButton");
    store.reload();
    EXPECT_EQ(store.tunnels().front().identityKeyID, key.id);
}

TEST_F(Identity, TheKeyboardRemovesTheSelectedKey) {
    bench.addKey("/k/id_rsa");
    open();
    QTest::keyClick(&table(), Qt::Key_Delete);
    EXPECT_EQ(bench.keys.keys().size(), 1U); // nothing is selected
    bench.chooseRow("keyTable", 0);
    QTest::keyClick(&table(), Qt::Key_Delete);
    EXPECT_TRUE(bench.keys.keys().empty());
}

TEST_F(Identity, AClickBesideTheRowsDeselects) {
    bench.addKey("/k/id_rsa");
    open();
    bench.chooseRow("keyTable", 0);
    QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, QPoint(20, table().viewport()->height() - 5));
    EXPECT_FALSE(tab().selectedKeyID());
    EXPECT_TRUE(shows("emptyState"));
}

TEST_F(Identity, AChangeFromElsewhereKeepsTheSelection) {
    const auto key = bench.addKey("/k/id_rsa");
    open();
    bench.chooseRow("keyTable", 0);
    IdentityKey renamed = key;
    renamed.name = "renamed";
    bench.keys.update(renamed);
    EXPECT_EQ(bench.text("value:Name"), "renamed");
    bench.addKey("/k/second");
    EXPECT_EQ(tab().selectedKeyID(), key.id);
    EXPECT_TRUE(table().selectionModel()->isRowSelected(0));
    bench.keys.remove(key.id);
    EXPECT_TRUE(shows("emptyState"));
}

TEST_F(Identity, NamesAndPathsAreShownAsTheyStand) {
    bench.addKey("/k/<b>Tom & Jerry</b>");
    open();
    bench.chooseRow("keyTable", 0);
    EXPECT_EQ(cell(0, 0), "b>"); // a slash ends the folder
    EXPECT_EQ(cell(0, 1, Qt::ToolTipRole), "<span>/k/&lt;b&gt;Tom &amp; Jerry&lt;/b&gt;</span>");
    EXPECT_EQ(bench.find<QLabel>("value:Path").textFormat(), Qt::PlainText);
    EXPECT_EQ(bench.text("value:Path"), "/k/<b>Tom & Jerry</b>");
}

TEST_F(Identity, TenThousandKeysAreReadOnlyAsFarAsTheyAreSeen) {
    std::vector<IdentityKey> keys;
    for (int number = 0; number < 10000; ++number) {
        const auto path = "/k/key" + std::to_string(number);
        keys.push_back({support::Uuid::random(), path.substr(3), path, "", {}});
    }
    bench.defaults.setData(KeyManager::kDefaultsKey, support::encodeList(keys).value());
    KeyManager many(bench.defaults);
    int reads = 0;
    bench.files.onRead = [&](const std::string& /*path*/) { ++reads; };
    KeyTableModel model(bench.files, nullptr);
    KeyTable large(bench.theme, model, {[](const auto&) {}, [] {}}, nullptr);
    large.showKeys(many.keys(), many.keys()[9000].id);
    large.resize(400, 400);
    large.grab();
    EXPECT_GT(reads, 0);
    EXPECT_LT(reads, 100);
    EXPECT_TRUE(large.selectionModel()->isRowSelected(9000));
}

TEST_F(Identity, EveryControlHasAName) {
    bench.savePassphrase(bench.addKey("/k/id_rsa", SettingsBench::kEncryptedKey), "x");
    open();
    bench.chooseRow("keyTable", 0);
    EXPECT_EQ(bench.aloud("keyTable"), "Identity Keys");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&table())->role(), QAccessible::Table);
    EXPECT_EQ(bench.aloud("importKeyButton"), "Import");
    EXPECT_EQ(bench.aloud("removeKeyButton"), "Remove");
    EXPECT_EQ(bench.aloud("revealButton"), "Reveal in Finder");
    EXPECT_EQ(bench.aloud("changePassphraseButton"), "Change Passphrase");
    EXPECT_EQ(bench.aloud("removePassphraseButton"), "Remove Passphrase");
    EXPECT_EQ(bench.aloud("passphraseState"), "Passphrase saved");
}

} // namespace
} // namespace fernwick::tests

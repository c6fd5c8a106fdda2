// Everything that the settings window needs, on fakes, and ways to look at it.
#pragma once

#include "screens/settings/IdentitySettingsView.h"
#include "screens/settings/KeyTable.h"
#include "screens/settings/KnownHostsSettingsView.h"
#include "screens/settings/SettingsWindowController.h"
#include "screens/settings/TagsSettingsView.h"
#include "support/FakeClock.h"
#include "support/FakeDesktop.h"
#include "support/FakeDispatch.h"
#include "support/FakeFileSystem.h"
#include "support/FakeHostEnvironment.h"
#include "support/FakeKeychain.h"
#include "support/FakeLoginItem.h"
#include "support/FakePlatform.h"
#include "support/FakeUserDefaults.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <algorithm>
#include <string>

namespace fernwick::tests {

struct SettingsBench {
    static constexpr const char* kKnownHosts = "/home/someone/.ssh/known_hosts";
    static constexpr const char* kEncryptedKey = "-----BEGIN RSA PRIVATE KEY-----\nProc-Type: 4,ENCRYPTED\n";

    explicit SettingsBench(Appearance appearance = Appearance::light) : theme(*qApp, appearance) {}

    [[nodiscard]] SettingsContext context() {
        return {theme,
                keys,
                tags,
                keychain,
                defaults,
                loginItem,
                desktop,
                panels,
                files,
                dispatch,
                clock,
                host,
                [this] { ++updateChecks; },
                [this](QWidget* parent) {
                    ++syncPages;
                    return new QLabel(QStringLiteral("sync"), parent);
                },
                [this] { return version; }};
    }

    SettingsWindow& open(SettingsTab tab = SettingsTab::general) {
        controller.show();
        settle();
        turnTo(tab);
        return *controller.window();
    }

    void turnTo(SettingsTab tab) {
        window().view().select(tab);
        settle();
    }

    [[nodiscard]] SettingsWindow& window() const { return *controller.window(); }

    // Lets everything that is queued happen, without letting virtual time pass.
    void settle() {
        constexpr int kLevels = 4; // a change of size climbs from layout to layout
        dispatch.runAll();
        for (int level = 0; level < kLevels; ++level) {
            QApplication::sendPostedEvents();
            QApplication::processEvents();
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The window's widget of that name, or null.
    template <class Widget>
    [[nodiscard]] Widget* look(const char* name) const {
        return window().findChild<Widget*>(QString::fromLatin1(name));
    }

    // The same, which must exist.
    template <class Widget>
    Widget& find(const char* name) const {
        auto* found = look<Widget>(name);
        if (found == nullptr) {
            qFatal("no widget named %s", name);
        }
        return *found;
    }

    void click(const char* button) {
        find<QAbstractButton>(button).click();
        settle();
    }

    // Replaces what a field holds by typing.
    void type(const char* field, const QString& text) const {
        auto& widget = find<QWidget>(field);
        QTest::keyClick(&widget, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&widget, Qt::Key_Delete);
        QTest::keyClicks(&widget, text);
    }

    [[nodiscard]] std::string text(const char* label) const { return find<QLabel>(label).text().toStdString(); }

    // What a widget is called aloud.
    [[nodiscard]] std::string aloud(const char* widget) const {
        return QAccessible::queryAccessibleInterface(&find<QWidget>(widget))
            ->text(QAccessible::Name)
            .toStdString();
    }

    // A key whose file has that text; without one there is no file.
    IdentityKey addKey(const std::string& path, const char* content = nullptr) {
        if (content != nullptr) {
            files.files[path] = {content, 0600};
        }
        const IdentityKey key{support::Uuid::random(),
                              path.substr(path.rfind('/') + 1),
                              path,
                              "",
                              {clock.now().secondsSinceReference - 3 * 86400}};
        keys.add(key);
        settle();
        return key;
    }

    void savePassphrase(const IdentityKey& key, const char* text) {
        keychain.saveKeyPassphrase(support::Secret(text), key.id);
    }

    [[nodiscard]] std::string passphrase(const support::Uuid& id) const {
        const auto secret = keychain.loadKeyPassphrase(id);
        return secret ? std::string(secret->text()) : "(none)";
    }

    void chooseRow(const char* list, int row) {
        auto& view = find<QAbstractItemView>(list);
        view.setCurrentIndex(view.model()->index(row, 0));
        settle();
    }

    // Imports files by the panel.
    void import(std::vector<std::string> paths) {
        click("importKeyButton");
        panels.answerFiles(std::move(paths));
        settle();
    }

    fakes::FakeDispatch dispatch;
    fakes::FakeClock clock{dispatch};
    fakes::FakeUserDefaults defaults;
    fakes::FakeHostEnvironment host;
    fakes::FakeKeychain secrets;
    KeychainStore keychain{secrets};
    KeyManager keys{defaults};
    TagManager tags{defaults};
    fakes::FakeLoginItem loginItem;
    fakes::FakeDesktop desktop;
    fakes::FakeDialogs panels;
    fakes::FakeFileSystem files;
    Theme theme;
    std::optional<std::string> version = "3.1.0";
    int updateChecks = 0;
    int syncPages = 0;
    SettingsWindowController controller{context()};
};

} // namespace fernwick::tests

/*
 * Builds the desktop services for Linux and registers them with the app. systemDienste returns a
 * struct that its caller owns; uebergib registers plain pointers to most of the objects in it,
 * while the keychain is passed as a shared pointer. The struct must therefore live until
 * nimmZurueck has cleared the registrations.
 */
#include "hostdienste.h"

#include "core/platform/kanal.h"
#include "core/storage/storage_providers.h"

#include <QDesktopServices>
#include <QFileDialog>

namespace quorvel::host {

namespace {

class SystemOeffner final : public Oeffner
{
public:
    bool oeffne(const QUrl &adresse) override { return QDesktopServices::openUrl(adresse); }
};

class SystemDateiWaehler final : public DateiWaehler
{
public:
    QCoro::Task<QStringList> waehle(QString bezeichnung, QStringList endungen, bool mehrere) override
    {
        // The panels block in their own event loop, so this coroutine reaches co_return without
        // ever suspending.
        const QString filter = dateiFilter(bezeichnung, endungen);
        if (mehrere)
            co_return QFileDialog::getOpenFileNames(nullptr, bezeichnung, QString(), filter);
        // Cancelling yields an empty path, which becomes an empty list rather than a list holding
        // one empty entry.
        const QString pfad = QFileDialog::getOpenFileName(nullptr, bezeichnung, QString(), filter);
        co_return pfad.isEmpty() ? QStringList() : QStringList{pfad};
    }
};

class SystemSpeicherWaehler final : public SpeicherWaehler
{
public:
    QCoro::Task<std::optional<QString>> waehle(QString vorschlag) override
    {
        const QString pfad = QFileDialog::getSaveFileName(nullptr, QString(), vorschlag);
        // Cancelling the panel gives no value, so the caller never receives an empty path.
        co_return pfad.isEmpty() ? std::nullopt : std::optional<QString>(pfad);
    }
};

class OhneSelbstInstaller final : public SelbstInstaller
{
public:
    QCoro::Task<> setzeFeed(QUrl) override
    {
        // The co_return is never reached, but it makes this function a coroutine: the exception is
        // stored in the task and surfaces when that is awaited, not at the call.
        throw fehlt();
        co_return;
    }
    QCoro::Task<> pruefeImVordergrund() override
    {
        throw fehlt();
        co_return;
    }

private:
    static PlattformFehler fehlt()
    {
        return PlattformFehler(QStringLiteral("nicht_verfuegbar"),
                               QStringLiteral("Unter Linux gibt es keinen Selbst-Installer."));
    }
};

} // namespace

QString dateiFilter(const QString &bezeichnung, const QStringList &endungen)
{
    if (endungen.isEmpty())
        return {};
    QStringList muster;
    for (const QString &e : endungen) {
        muster << QStringLiteral("*.") + e;
        // An extension without lower-case letters equals its upper case and is listed once. A
        // mixed "Xls" gains "XLS" but not "xls".
        if (e.toUpper() != e)
            muster << QStringLiteral("*.") + e.toUpper();
    }
    return bezeichnung + QStringLiteral(" (") + muster.join(QLatin1Char(' ')) + QLatin1Char(')');
}

HostDienste systemDienste()
{
    HostDienste dienste;
    dienste.selbstInstaller = std::make_unique<OhneSelbstInstaller>();
    dienste.dateiWaehler = std::make_unique<SystemDateiWaehler>();
    dienste.speicherWaehler = std::make_unique<SystemSpeicherWaehler>();
    dienste.schluesselbund = systemSchluesselbund();
    // Both macros must expand to quoted string literals, as QStringLiteral requires.
    dienste.paketInfo = PaketInfo{QStringLiteral(QUORVEL_VERSION), QStringLiteral(QUORVEL_BUILDNUMMER)};
    dienste.oeffner = std::make_unique<SystemOeffner>();
    return dienste;
}

void uebergib(HostDienste &dienste)
{
    // The pointers lead to the objects, not to the struct, so moving the struct keeps them valid;
    // resetting or replacing a member does not.
    plattform::setzeSelbstInstaller(dienste.selbstInstaller.get());
    plattform::setzeDateiWaehler(dienste.dateiWaehler.get());
    plattform::setzeSpeicherWaehler(dienste.speicherWaehler.get());
    plattform::setzeSchluesselbund(dienste.schluesselbund);
    plattform::setzePaketInfo(dienste.paketInfo);
    plattform::setzeOeffner(dienste.oeffner.get());
}

void nimmZurueck()
{
    // Runs in the reverse order of uebergib. MainWindow calls this in its destructor's body, while
    // its services member still exists.
    plattform::setzeOeffner(nullptr);
    plattform::setzePaketInfo(std::nullopt);
    plattform::setzeSchluesselbund(nullptr);
    plattform::setzeSpeicherWaehler(nullptr);
    plattform::setzeDateiWaehler(nullptr);
    plattform::setzeSelbstInstaller(nullptr);
}

} // namespace quorvel::host

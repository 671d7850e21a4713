#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QStringList>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace quorvel {

// A failed keychain call. `nichtErreichbar` means that there is no keychain to talk to at all
// (no secret service, no session bus); the other kinds come from a keychain that answered.
class SchluesselbundFehler : public std::runtime_error
{
public:
    enum class Art { nichtErreichbar, zugriffVerweigert, anderer };

    SchluesselbundFehler(Art art, const QString &text)
        : std::runtime_error(text.toStdString()), m_art(art), m_text(text)
    {
    }

    Art art() const { return m_art; }
    const QString &text() const { return m_text; }

private:
    Art m_art;
    QString m_text;
};

// Named text entries in the system keychain, under the app's one service.
class Schluesselbund
{
public:
    virtual ~Schluesselbund() = default;

    // The entry's value; nothing when there is no such entry. Throws SchluesselbundFehler.
    virtual QCoro::Task<std::optional<QString>> lesen(QString schluessel) = 0;
    // Creates or replaces the entry. Throws SchluesselbundFehler.
    virtual QCoro::Task<> schreiben(QString schluessel, QString wert) = 0;
    // Removes the entry; a missing entry is no error. Throws SchluesselbundFehler.
    virtual QCoro::Task<> loeschen(QString schluessel) = 0;
    // True when it is clear without a call that no call can reach the keychain: every call
    // would fail with `nichtErreichbar`.
    virtual bool unerreichbar() const { return false; }
};

// The system keychain of the platform, through QtKeychain. Values never go to a plain file:
// without a keychain every call fails with `nichtErreichbar`.
class SystemSchluesselbund final : public Schluesselbund
{
public:
    explicit SystemSchluesselbund(QString dienst);

    QCoro::Task<std::optional<QString>> lesen(QString schluessel) override;
    QCoro::Task<> schreiben(QString schluessel, QString wert) override;
    QCoro::Task<> loeschen(QString schluessel) override;
    bool unerreichbar() const override;

private:
    QString m_dienst;
};

// Entries held in memory: for tests, which can make calls fail, and as the keychain of a run
// on a machine without one.
class SpeicherSchluesselbund final : public Schluesselbund
{
public:
    struct Stoerung
    {
        bool lesen = false;
        bool schreiben = false;
        bool loeschen = false;
        SchluesselbundFehler::Art art = SchluesselbundFehler::Art::nichtErreichbar;
    };

    QCoro::Task<std::optional<QString>> lesen(QString schluessel) override;
    QCoro::Task<> schreiben(QString schluessel, QString wert) override;
    QCoro::Task<> loeschen(QString schluessel) override;

    // Makes the chosen calls fail from now on; for one entry only when `nurSchluessel` is set.
    void stoere(Stoerung stoerung, QString nurSchluessel = QString());
    void behebeStoerung();

    // Direct access, without failures, for tests.
    std::optional<QString> wert(const QString &schluessel) const;
    void setze(const QString &schluessel, const QString &wert);
    int leseZugriffe(const QString &schluessel) const { return m_lesezugriffe.value(schluessel); }
    QStringList alleWerte() const { return m_eintraege.values(); }

private:
    void pruefe(bool betroffen, const QString &schluessel, const char *was) const;

    QHash<QString, QString> m_eintraege;
    QHash<QString, int> m_lesezugriffe;
    std::optional<Stoerung> m_stoerung;
    QString m_nurSchluessel;
};

// The system keychain with a way out when there is none: an entry that cannot be written
// because the keychain is not reachable is kept in memory for this run (and logged), never in
// a file. Reads see the kept entries first; a keychain that is out of reach before any call
// (no session bus) holds nothing else, without a failure. Other failures reach the caller.
class SchluesselbundMitNotbehelf final : public Schluesselbund
{
public:
    explicit SchluesselbundMitNotbehelf(std::shared_ptr<Schluesselbund> system);

    QCoro::Task<std::optional<QString>> lesen(QString schluessel) override;
    QCoro::Task<> schreiben(QString schluessel, QString wert) override;
    QCoro::Task<> loeschen(QString schluessel) override;

private:
    std::shared_ptr<Schluesselbund> m_system;
    QHash<QString, std::optional<QString>> m_imSpeicher; // nullopt: deleted in this run
};

} // namespace quorvel

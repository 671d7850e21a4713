#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/verwaltung/models/benutzer.h"
#include "features/verwaltung/models/benutzer_felder.h"
#include "navigation/verlassenschutz.h"

#include <QStringList>
#include <QWidget>

#include <optional>

namespace quorvel {

class AuswahlFeld;
class Feld;
class Fehlerkasten;
class FormularKnoepfe;
class FormularSeite;
class Haken;

// The form that creates a user account or edits one: name, telephone, e-mail address (also the
// sign-in name), where replies go, the role, a start or new password (readable as typed) and
// whether the user may sign in. The client checks no field: the server's validation messages
// are shown above the card. While it holds changes, leaving asks first. Object name:
// "benutzer-<id>" or "benutzer-neu".
class BenutzerFormular : public QWidget
{
    Q_OBJECT
public:
    explicit BenutzerFormular(BenutzerFormDaten daten, QWidget *parent = nullptr,
                              ProviderContainer &container = ProviderContainer::aktuell());
    ~BenutzerFormular() override;

    // The messages of the error box.
    QStringList fehler() const;
    bool speichert() const { return m_speichert; }

private:
    bool _neu() const { return !m_daten.benutzer.has_value(); }
    BenutzerFelder _jetzt() const;
    QWidget *baueAntwortBlock();
    void zeigeAntwortBlock(bool zeigen);
    void setzeSpeichert(bool speichert);

    QCoro::Task<> _speichern();
    QCoro::Task<bool> _darfGehen();
    QCoro::Task<> _abbrechen();
    void zurListe();

    ProviderContainer &m_container;
    BenutzerFormDaten m_daten;
    BenutzerFelder m_vorher;
    QString m_rolle;
    QString m_antwortAn;
    bool m_aktiv = true;
    bool m_speichert = false;

    FormularSeite *m_seite;
    Fehlerkasten *m_fehlerkasten;
    Feld *m_name;
    Feld *m_telefon;
    Feld *m_email;
    Feld *m_antwortAdresse;
    Feld *m_passwort;
    QWidget *m_antwortBlock;
    FormularKnoepfe *m_knoepfe;

    VerlassenSchutz::Anmeldung m_schutz;
    TaskScope m_scope{QStringLiteral("Benutzer nicht gespeichert")};
};

// The target of the user form: only for users who may manage users; loads the form's data (with
// a retry when that fails) and shows the form for it.
class BenutzerFormularScreen : public QWidget
{
    Q_OBJECT
public:
    explicit BenutzerFormularScreen(std::optional<qint64> benutzerId, QWidget *parent = nullptr,
                                    ProviderContainer &container = ProviderContainer::aktuell());
};

} // namespace quorvel

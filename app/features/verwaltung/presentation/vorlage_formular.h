#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/verwaltung/models/vorlage.h"
#include "navigation/verlassenschutz.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class QTextEdit;

namespace quorvel {

class AuswahlFeld;
class Feld;
class Fehlerkasten;
class FliessLayout;
class FormularKnoepfe;
class FormularSeite;
class Knopf;

// The form of one mail template: name, document type (or all types), subject, text with the
// placeholders the server offers for the chosen type, whether it is preselected for its type and
// its place in the order. A saved template can be deleted from here. While it holds changes,
// leaving asks first. Object name: "vorlage-<id>" or "vorlage-neu".
class VorlageFormular : public QWidget
{
    Q_OBJECT
public:
    explicit VorlageFormular(VorlageFormDaten daten, QWidget *parent = nullptr,
                             ProviderContainer &container = ProviderContainer::aktuell());
    ~VorlageFormular() override;

    // The messages of the error box.
    QStringList fehler() const;
    bool beschaeftigt() const { return m_beschaeftigt; }
    // Puts a placeholder where the text's cursor stands (at the end while it never had one).
    void _einfuegen(const QString &platzhalter);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool _neu() const { return !m_daten.vorlage.id.has_value(); }
    VorlageFelder _jetzt() const;
    bool _geaendert() const { return !_jetzt().gleichWie(m_vorher); }
    QWidget *baueVorlageKarte();
    QWidget *bauePlatzhalterKarte();
    QWidget *baueVerhaltenKarte();
    void zeigePlatzhalter();
    void setzeBeschaeftigt(bool beschaeftigt);
    void setzeLoeschtGerade(bool loescht);
    void zurListe();

    QCoro::Task<> _speichern();
    QCoro::Task<bool> _darfGehen();
    QCoro::Task<> _abbrechen();
    QCoro::Task<> _loeschen();

    ProviderContainer &m_container;
    VorlageFormDaten m_daten;
    VorlageFelder m_vorher;
    QString m_art;
    bool m_vorausgewaehlt = false;
    bool m_beschaeftigt = false;
    bool m_loeschtGerade = false;
    bool m_textHatteCursor = false;

    FormularSeite *m_seite = nullptr;
    Fehlerkasten *m_fehlerkasten = nullptr;
    Feld *m_name = nullptr;
    Feld *m_betreff = nullptr;
    Feld *m_text = nullptr;
    Feld *m_reihenfolge = nullptr;
    QWidget *m_platzhalter = nullptr;
    FliessLayout *m_platzhalterFluss = nullptr;
    FormularKnoepfe *m_knoepfe = nullptr;
    Knopf *m_loeschen = nullptr;

    VerlassenSchutz::Anmeldung m_schutz;
    TaskScope m_scope{QStringLiteral("Vorlage nicht gespeichert")};
};

// The target of the template form: only for users who may send documents; loads the form's data
// (with a retry when that fails) and shows the form for it.
class VorlageFormularScreen : public QWidget
{
    Q_OBJECT
public:
    explicit VorlageFormularScreen(std::optional<qint64> vorlageId, QWidget *parent = nullptr,
                                   ProviderContainer &container = ProviderContainer::aktuell());
};

} // namespace quorvel

#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/dialog.h"
#include "features/update/models/updatestand.h"

class QLabel;

namespace quorvel {

class Knopf;

// "Update nötig": blocks all work while the server no longer supports this version. It cannot
// be dismissed (no close button, neither Escape nor the window's close), offers "Erneut prüfen"
// and, when the server names a download for this system, "Herunterladen", and closes itself as
// soon as the stage is anything but `noetig`. Keys: "update-noetig", "update-noetig-text",
// "update-noetig-hinweis", "update-kein-download", "update-erneut-pruefen", "update-herunterladen".
class UpdateNoetigDialog : public Dialogfenster
{
    Q_OBJECT
public:
    explicit UpdateNoetigDialog(QWidget *parent, ProviderContainer &container = ProviderContainer::aktuell());

protected:
    // Only a check that no longer requires the update closes the dialog.
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void schliesse();

    void zeige(const UpdateStand &stand);
    void herunterladen();

    ProviderContainer &m_container;
    QLabel *m_text;
    QLabel *m_hinweis;
    QLabel *m_keinDownload;
    Knopf *m_herunterladen;
    bool m_darfSchliessen = false;
    TaskScope m_scope{QStringLiteral("Update")};
};

} // namespace quorvel

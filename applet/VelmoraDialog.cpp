// Opening the applet: the dialog is made (its creation handler loads the settings), run
// modally and destroyed. A restart of Windows from inside it unwinds through here, and
// the dialog is destroyed on the way out.
#include "applet/VelmoraDialog.h"

#include "Maindlg/Form1.h"
#include "toolkit/core/Application.h"

#include <exception>

namespace velmora {

TForm1* Form1 = nullptr;

void RunVelmoraDialog()
{
    struct Destroy {
        ~Destroy()
        {
            delete Form1;
            Form1 = nullptr;
        }
    } destroy;
    try {
        Form1 = new TForm1(Application);
    } catch (const std::exception& error) {
        // The dialog could not be built at all (its design or a font is missing): say so
        // and return to the Control Panel.
        Application->HandleException(error);
        return;
    }
    Form1->ShowModal();
}

} // namespace velmora

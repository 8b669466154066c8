#include "app/CQRBApp.h"

int main(int argc, char** argv) {
    qrb::CQRBApp app(argc, argv);
    if (!app.InitInstance()) return app.ExitInstance(0);
    return app.ExitInstance(app.exec());
}

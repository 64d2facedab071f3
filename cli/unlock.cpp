/*
 * Refuses before asking for a password when none has been set; otherwise a failed verification is
 * thrown as a CliError with the verifier's own message.
 */
#include "cli/unlock.h"

#include "cli/cli_error.h"
#include "core/vault_settings.h"

namespace cli {

void unlock(const SecretInput& input) {
    if (!core::vault::has_master_password())
        refuse(QStringLiteral("No master password set. Open QuillVane once to create the vault."));
    const core::vault::VerifyResult result = core::vault::verify_master_password(input.master_password());
    if (!result.ok)
        throw CliError{Status::wrong_password, result.message};
}

} // namespace cli

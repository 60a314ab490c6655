#pragma once

namespace corvane {

class Api;

void DeclareCryptoApi(Api& api);

}  // namespace corvane

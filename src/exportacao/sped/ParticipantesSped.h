#pragma once

#include <set>

namespace tarvo::db {
class Transacao;
}

namespace tarvo::sped {

class EscritorEfd;

// One 0150 per client code, in code order, read in groups. Throws RecusaSped when a code has
// no client.
void escreveParticipantes(db::Transacao& transacao, const std::set<int>& codigos, EscritorEfd& escritor);

}  // namespace tarvo::sped

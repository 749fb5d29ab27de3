/*
 * Keeps the one shared mailbox and shows or hides its letter objects, which stay in the list
 * throughout.
 */
#include "game/presentation/Mailbox.h"

#include "game/GameSingleton.h"
#include "host/registry/TypeBuilder.h"

void Mailbox::OnCreate() { ClaimSingleton(instance, *this); }

void Mailbox::SpawnLetter(int no) {
  // With three letters, 0 to 2 are accepted; an empty slot is skipped like a bad number.
  if (no < 0 || static_cast<size_t>(no) >= letters.size() || !letters[no]) return;
  letters[no]->SetActive(true);
}

void Mailbox::RemoveLetters() {
  for (const auto& letter : letters)
    if (letter) letter->SetActive(false);
}

HOST_REGISTER(Mailbox) {
  type.Base<host::Component>()
      .StaticField("instance", &Mailbox::instance)
      .Field("letters", &Mailbox::letters)
      .Method("SpawnLetter", &Mailbox::SpawnLetter)
      .Method("RemoveLetters", &Mailbox::RemoveLetters);
}

#!/usr/bin/env python3
"""The checker accepts the hand-made file and catches each kind of damage."""
import os
import unittest

import verifica_efd

PASTA = os.path.dirname(os.path.abspath(__file__))


def fixture():
    with open(os.path.join(PASTA, "fixtures", "efd_marco_2026.txt"), "rb") as f:
        return f.read()


class VerificadorTeste(unittest.TestCase):
    def test_arquivo_feito_a_mao_passa(self):
        self.assertEqual(verifica_efd.verifica(fixture()), [])

    def test_cada_dano_e_apontado(self):
        danos = {
            "9999": (b"|9999|67|", b"|9999|66|"),
            "9900": (b"|9900|D100|3|", b"|9900|D100|2|"),
            "9990": (b"|9990|35|", b"|9990|34|"),
            "D990": (b"|D990|7|", b"|D990|6|"),
            "0990": (b"|0990|7|", b"|0990|6|"),
            "campos": (b"|1500,00||9|", b"|1500,00|9|"),
            "D190": (b"|D190|000|6353|12,00|1500,00|1500,00|180,00|", b"|D190|000|6353|12,00|1500,00|1500,00|181,00|"),
            "0150": (b"|0150|CTE0000000043|", b"|0150|CTE0000000099|"),
            "data": (b"|20032026|20032026|1|", b"|20042026|20042026|1|"),
            "cancelado": (b"|02|001||1235|35260311222333000181570010000012351123456798||",
                          b"|02|001||1235|35260311222333000181570010000012351123456798|16032026|"),
            "CRLF": (b"|9999|67|\r\n", b"|9999|67|\n"),
            "referencia": (b"|20032026|20032026|1||", b"|20032026|20032026|1|35260311222333000181570010000012341123456782|"),
        }
        original = fixture()
        for nome, (antes, depois) in danos.items():
            with self.subTest(nome):
                self.assertIn(antes, original)
                self.assertNotEqual(verifica_efd.verifica(original.replace(antes, depois, 1)), [])


if __name__ == "__main__":
    unittest.main()

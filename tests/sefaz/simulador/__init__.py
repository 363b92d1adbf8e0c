"""Tax-authority simulator for tests: CT-e 4.00 and MDF-e 3.00 web services."""

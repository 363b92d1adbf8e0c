-- Lista de trabalho da restauração: arquivos de backup encontrados na pasta escolhida.
CREATE SEQUENCE GEN_TEMP_BACKUPS_ID;

CREATE TABLE TEMP_BACKUPS (
    COD INTEGER NOT NULL,
    ARQ VARCHAR(1024),
    DATA DATE,
    HORA TIME,
    CONSTRAINT PK_TEMP_BACKUPS PRIMARY KEY (COD)
);
